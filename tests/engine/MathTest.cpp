/*
 * Checks the engine's vector, quaternion, matrix, bounds, rectangle and colour types against
 * values worked out by hand or by a second route through the same API. Computed results mostly get
 * a tolerance, while EXPECT_EQ marks where an exact value is part of the rule, such as the zero
 * vector. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/Color32.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(EulerConvention, RotatesAboutZThenXThenY) {
    const Vector3 cases[] = {{30, 45, 60}, {-20, 170, 5}, {89, 10, -10}, {0, 0, 90}, {10, -120, 250}};
    const Vector3 probe(0.3f, -0.7f, 1.1f);
    for (Vector3 e : cases) {
        // Read from the inside out: z turns the probe first, then x, then y. The cases with
        // several non-zero angles are the ones that expose a different order.
        Vector3 stepwise =
            Quaternion::AngleAxis(e.y, Vector3::Up()) *
            (Quaternion::AngleAxis(e.x, Vector3::Right()) * (Quaternion::AngleAxis(e.z, Vector3::Forward()) * probe));
        ExpectNear(Quaternion::Euler(e) * probe, stepwise);
    }
    // A quarter turn about z takes +x to +y; about y it takes +z to +x; about x it takes +y to +z.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward());
}

TEST(EulerConvention, AnglesRoundTripInTheirCanonicalRange) {
    // Negative angles come back with 360 added: -20 about x reads as 340, -120 about y as 240.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},     {{-20, 170, 5}, {340, 170, 5}}, {{10, -120, 250}, {10, 240, 250}},
        {{0, 0, 0}, {0, 0, 0}},           {{45, 0, 0}, {45, 0, 0}},       {{0, 359, 0}, {0, 359, 0}},
        {{80, 200, 300}, {80, 200, 300}},
    };
    for (const auto& c : cases)
        ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 2e-3f);
}

TEST(EulerConvention, GimbalLockStillGivesTheSameRotation) {
    // With x at 90 or -90 the y and z turns share one axis, so only their combination can be
    // recovered. EulerAngles reports z as exactly 0, which is why the rotations are compared and
    // not the angles.
    for (Vector3 e : {Vector3(90, 30, 20), Vector3(-90, 10, 70)}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.1f);
        EXPECT_EQ(q.EulerAngles().z, 0.0f);
    }
}

TEST(VectorTest, NormalisingANearZeroVectorGivesZero) {
    EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(0, 0, 1e-8f, 0).Normalized(), Vector4::Zero());
    EXPECT_NEAR(Vector3(3, 4, 0).Normalized().Magnitude(), 1.0f, 1e-6f);
    Vector3 v(0, 0, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::Zero());
}

TEST(MatrixTest, TrsInverseAndPointTransforms) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p(0.5f, -1, 2);
    Vector3 expected = Vector3(1, 2, 3) + Quaternion::Euler(10, 20, 30) * Vector3::Scale(p, {2, 3, 4});
    ExpectNear(m.MultiplyPoint3x4(p), expected);
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    ExpectNear(m.MultiplyVector(Vector3::Zero()), Vector3::Zero());
    // The scales give 2 * 3 * 4 = 24; rotation and translation leave the determinant alone.
    EXPECT_NEAR(m.Determinant(), 24.0f, 1e-3f);
    // A zero scale cannot be undone; the answer is then a default-built matrix.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4());
}

TEST(BoundsTest, ContainsAndIntersectsIncludeEdges) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(1, 1, 1));
    EXPECT_TRUE(b.Contains({1, 0, -1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // Centre 2 and size 2 span x from 1 to 3, touching b at x = 1; the next box starts at 1.5.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.Max().x, 3.0f);
    EXPECT_EQ(b.Min().x, -1.0f);
}

TEST(RectTest, RightAndTopEdgesAreOutside) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_FALSE(r.Contains({2, 5}));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_EQ(r.Center(), Vector2(5, 2.5f));
}

TEST(ColorTest, ByteConversionClampsAndRounds) {
    Color32 c = Color(1.2f, 0.5f, -0.1f, 0.999f);
    // 0.5 * 255 = 127.5 rounds to 128 and 254.7 to 255, while 1.2 and -0.1 are clamped.
    EXPECT_EQ(c, Color32(255, 128, 0, 255));
    Color back = Color32(255, 0, 51, 102);
    EXPECT_FLOAT_EQ(back.b, 0.2f);
    float h, s, v;
    Color::RGBToHSV(Color(0, 1, 1), h, s, v);
    EXPECT_NEAR(h, 0.5f, 1e-6f);
    Color rgb = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(rgb.r, 0.0f, 1e-6f);
    EXPECT_NEAR(rgb.g, 1.0f, 1e-6f);
}
