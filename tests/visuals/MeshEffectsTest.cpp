/*
 * Runs the mesh effects over small hand-built vertex lists and compares the outcome with numbers
 * worked out beforehand. A test makes a quad or a fan, puts an effect on a fresh object, sets its
 * fields and passes the list to ModifyMesh, which edits it in place. ExpectVertices then compares
 * positions and texture coordinates, while colours and indices are checked separately where they
 * matter. The last two tests leave the lists aside and look at arc directions, registered class
 * names and fields set from JSON.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/VertexHelper.h"
#include "visuals/Heeling.h"
#include "visuals/Radial.h"
#include "visuals/Radios.h"
#include "visuals/RotateUV.h"

namespace {

using engine::Color32;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using engine::VertexHelper;

struct Expected {
    Vector3 position;
    Vector2 uv;
};

// A failed count ends this helper but not the calling test, as ASSERT_EQ returns from the function
// it stands in. The early return also keeps GetVertex within a list that is shorter than expected.
void ExpectVertices(const VertexHelper& vh, const std::vector<Expected>& expected) {
    ASSERT_EQ(vh.CurrentVertCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        const UIVertex v = vh.GetVertex(static_cast<int>(i));
        EXPECT_NEAR(v.position.x, expected[i].position.x, 1e-4f);
        EXPECT_NEAR(v.position.y, expected[i].position.y, 1e-4f);
        EXPECT_NEAR(v.position.z, expected[i].position.z, 1e-4f);
        // Texture coordinates lie around 0 to 1 and can be held to 1e-6; positions reach 110,
        // where neighbouring floats are already about 7.6e-6 apart.
        EXPECT_NEAR(v.uv0.x, expected[i].uv.x, 1e-6f);
        EXPECT_NEAR(v.uv0.y, expected[i].uv.y, 1e-6f);
    }
}

// The image's quad as the toolkit draws a plain image: corners lower-left, upper-left, upper-right, lower-right.
VertexHelper Quad(float xMin, float yMin, float xMax, float yMax, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1},
                  Color32 color = {255, 255, 255, 255}) {
    VertexHelper vh;
    vh.AddRect(xMin, yMin, xMax, yMax, color, uvMin.x, uvMin.y, uvMax.x, uvMax.y);
    return vh;
}

class MeshEffectsTest : public ::testing::Test {
protected:
    template <class T>
    T* Effect() {
        return engine::Object::Create("Image")->AddComponent<T>();
    }

    engine::Runtime runtime;
};

TEST_F(MeshEffectsTest, EveryEffectLeavesTheListAloneWhenInactiveOrEmpty) {
    // Takes the base class so that the same two checks serve four effects. The empty list is tried
    // while the effect is still enabled, the filled one after SetEnabled(false).
    auto check = [](engine::BaseMeshEffect* effect) {
        SCOPED_TRACE(effect->Owner().Name());
        VertexHelper empty;
        effect->ModifyMesh(empty);
        EXPECT_EQ(empty.CurrentVertCount(), 0);
        EXPECT_EQ(empty.CurrentIndexCount(), 0);

        effect->SetEnabled(false);
        VertexHelper vh = Quad(0, 0, 10, 4, {0.25f, 0.125f}, {0.75f, 0.875f});
        effect->ModifyMesh(vh);
        ExpectVertices(vh, {{{0, 0, 0}, {0.25f, 0.125f}},
                            {{0, 4, 0}, {0.25f, 0.875f}},
                            {{10, 4, 0}, {0.75f, 0.875f}},
                            {{10, 0, 0}, {0.75f, 0.125f}}});
        EXPECT_EQ(vh.CurrentIndexCount(), 6);
    };
    auto* radial = Effect<Radial>();
    // With one pair of points, an effect that ran would leave two vertices and no triangle, which
    // the counts of four and six would catch.
    radial->normalizedPos = {{0, 0}, {0, 1}};
    radial->normalizedUV = {{0, 0}, {0, 1}};
    check(radial);
    auto* heeling = Effect<Heeling>();
    heeling->heelX = {1, 1};
    check(heeling);
    check(Effect<Radios>());
    auto* rotate = Effect<RotateUV>();
    rotate->SetAngle(90);
    check(rotate);
}

TEST_F(MeshEffectsTest, RadiosBendsAlongTheSineOfTheDistanceFromTheRightEdge) {
    auto* radios = Effect<Radios>();  // radios 15, addX -0.4
    VertexHelper vh = Quad(0, 0, 10, 4);
    vh.AddVert({4, 2, 0}, {255, 255, 255, 255}, {0.5f, 0.5f});  // in no triangle: bent all the same
    // Only y changes: it gains radios × sin(addX + phase). With the right edge at 10 the phase is
    // (10 - x) / 5 for this list, so 2 at x = 0, 1.2 at x = 4 and 0 at x = 10.
    radios->ModifyMesh(vh);
    // sin(-0.4 + 2) × 15 = 14.993604 at x = 0, sin(-0.4) × 15 = -5.841275 at the largest x,
    // sin(-0.4 + 1.2) × 15 = 10.760341 at x = 4.
    ExpectVertices(vh, {{{0, 14.993604f, 0}, {0, 0}},
                        {{0, 18.993604f, 0}, {0, 1}},
                        {{10, -1.841275f, 0}, {1, 1}},
                        {{10, -5.841275f, 0}, {1, 0}},
                        {{4, 12.760341f, 0}, {0.5f, 0.5f}}});
}

TEST_F(MeshEffectsTest, RadiosLeavesAnImageThatReachesNoFurtherRightThanZeroAsItIs) {
    auto* radios = Effect<Radios>();
    // The right edge lies exactly at x = 0, the boundary of the condition: even here y must stay
    // as it was.
    VertexHelper vh = Quad(-10, 0, 0, 4);
    radios->ModifyMesh(vh);
    ExpectVertices(vh, {{{-10, 0, 0}, {0, 0}}, {{-10, 4, 0}, {0, 1}}, {{0, 4, 0}, {1, 1}}, {{0, 0, 0}, {1, 0}}});

    VertexHelper loose;  // vertices but no triangle: there is no largest x to bend by
    loose.AddVert({5, 5, 0}, {255, 255, 255, 255}, {0, 0});
    radios->ModifyMesh(loose);
    ExpectVertices(loose, {{{5, 5, 0}, {0, 0}}});
}

// Step one moves x by a share of y, step two moves y by a share of the x just found. heelX.x and
// heelY.x are added right of and above the centre, heelX.y and heelY.y are subtracted otherwise.
// For (-8, 13): x = -8 - 0.25 × 13 = -11.25, then y = 13 + 0.1 × -11.25 = 11.875. Using the old x
// in step two would give 12.2.
TEST_F(MeshEffectsTest, HeelingShearsSidewaysFirstAndThenByTheNewX) {
    // A fan around (2, 3): the centre is the mean of every triangle's corners.
    VertexHelper fan;
    const Vector3 at[] = {{2, 3, 0}, {-8, -7, 0}, {-8, 13, 0}, {12, 13, 0}, {12, -7, 0}};
    for (Vector3 p : at)
        fan.AddVert(p, {255, 255, 255, 255}, {0, 0});
    // The triangles name the centre vertex four times and the others twice, so the mean is x = (4
    // × 2 + 2 × 8) / 12 = 2 and y = (4 × 3 + 2 × 12) / 12 = 3.
    fan.AddTriangle(0, 1, 2);
    fan.AddTriangle(0, 2, 3);
    fan.AddTriangle(0, 3, 4);
    fan.AddTriangle(0, 4, 1);

    auto* heeling = Effect<Heeling>();
    VertexHelper still = fan;
    heeling->ModifyMesh(still);
    ExpectVertices(still, {{at[0], {}}, {at[1], {}}, {at[2], {}}, {at[3], {}}, {at[4], {}}});

    heeling->heelX = {0.5f, 0.25f};
    heeling->heelY = {0.1f, 0.2f};
    heeling->ModifyMesh(fan);
    ExpectVertices(fan, {
                            {{1.25f, 2.75f, 0}, {}},      // the centre itself: subtracting in both steps
                            {{-6.25f, -5.75f, 0}, {}},    // left and below
                            {{-11.25f, 11.875f, 0}, {}},  // left and above
                            {{18.5f, 14.85f, 0}, {}},     // right and above: 13 + 0.1 × 18.5
                            {{8.5f, -8.7f, 0}, {}},       // right and below
                        });
}

// A coordinate is replaced by the ellipse point in its own direction from the centre, whatever its
// former distance; positions stay put.
TEST_F(MeshEffectsTest, RotateUVPutsEveryCoordinateOnTheEllipseOfTheBox) {
    auto* rotate = Effect<RotateUV>();
    VertexHelper square = Quad(0, 0, 10, 10);
    rotate->ModifyMesh(square);
    // Angle 0 still pulls the corners of a square box onto its circle, at 45° steps from the centre.
    const float in = 0.1464466f, out = 0.8535534f;
    ExpectVertices(
        square, {{{0, 0, 0}, {in, in}}, {{0, 10, 0}, {in, out}}, {{10, 10, 0}, {out, out}}, {{10, 0, 0}, {out, in}}});

    rotate->SetAngle(30);
    // The upper right corner lies 0.25 right of and 0.375 above the centre, a direction of 56.31°.
    // Turned to 86.31° it lands at 0.5 + 0.25 × cos = 0.5161 and 0.5 + 0.375 × sin = 0.8742.
    VertexHelper box = Quad(0, 0, 10, 10, {0.25f, 0.125f}, {0.75f, 0.875f});
    box.AddVert({5, 5, 0}, {255, 255, 255, 255}, {0.5f, 0.5f});  // the centre: a direction of 0°
    rotate->ModifyMesh(box);
    // Centre (0.5, 0.5), half axes (0.25, 0.375); each corner turned by 30° from where it lies.
    ExpectVertices(box, {{{0, 0, 0}, {0.4839102f, 0.1257775f}},
                         {{0, 10, 0}, {0.2758976f, 0.6662100f}},
                         {{10, 10, 0}, {0.5160898f, 0.8742225f}},
                         {{10, 0, 0}, {0.7241024f, 0.3337900f}},
                         {{5, 5, 0}, {0.7165064f, 0.6875f}}});
}

TEST_F(MeshEffectsTest, RadialBuildsItsStripInTheImagesBoxes) {
    auto* radial = Effect<Radial>();
    // Points come in pairs and are fractions of the quad's boxes: the third, (0.5, 0.2), becomes x
    // = 10 + 0.5 × 100 = 60 and y = 20 + 0.2 × 50 = 30. The seventh coordinate below has no
    // position to go with and is left unused.
    radial->normalizedPos = {{0, 0}, {0, 1}, {0.5f, 0.2f}, {0.5f, 1}, {1, 0}, {1, 1}};
    radial->normalizedUV = {{0, 0}, {0, 1}, {0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 1}, {9, 9}};
    const Color32 tint{10, 20, 30, 40};
    VertexHelper vh = Quad(10, 20, 110, 70, {0.25f, 0.5f}, {0.75f, 1.0f}, tint);
    radial->ModifyMesh(vh);
    ExpectVertices(vh, {{{10, 20, 0}, {0.25f, 0.5f}},
                        {{10, 70, 0}, {0.25f, 1.0f}},
                        {{60, 30, 0}, {0.5f, 0.5f}},
                        {{60, 70, 0}, {0.5f, 1.0f}},
                        {{110, 20, 0}, {0.75f, 0.5f}},
                        {{110, 70, 0}, {0.75f, 1.0f}}});
    for (const UIVertex& v : vh.Vertices())
        EXPECT_EQ(v.color, tint);
    // Three pairs make two cells of two triangles. With b as the first index of a cell, they are
    // b+1, b+2, b+3 and b+2, b+1, b; b is 0, then 2.
    EXPECT_EQ(vh.Indices(), (std::vector<int>{1, 2, 3, 2, 1, 0, 3, 4, 5, 4, 3, 2}));
}

TEST_F(MeshEffectsTest, RadialWithoutPointsOrWithOnePair) {
    auto* radial = Effect<Radial>();
    // Having no points does not mean "no change": the quad is removed and nothing is drawn.
    VertexHelper none = Quad(0, 0, 10, 10);
    radial->ModifyMesh(none);
    EXPECT_EQ(none.CurrentVertCount(), 0);
    EXPECT_EQ(none.CurrentIndexCount(), 0);

    radial->normalizedPos = {{0, 0}, {1, 1}};
    radial->normalizedUV = {{1, 1}, {0, 0}};
    VertexHelper pair = Quad(0, 0, 10, 10);
    radial->ModifyMesh(pair);
    ExpectVertices(pair, {{{0, 0, 0}, {1, 1}}, {{10, 10, 0}, {0, 0}}});
    EXPECT_EQ(pair.CurrentIndexCount(), 0);
}

TEST_F(MeshEffectsTest, RadialDrawsOnlyTheWholePairsOfABrokenStripAndSaysSoOnce) {
    struct Case {
        const char* what;
        std::vector<Vector2> positions, uvs;
        int vertices;
    };
    // The usable length is that of the shorter list, rounded down to an even number: 5 positions
    // with 6 coordinates give 4, 4 with 3 give 2, and 2 with none give 0.
    const Case cases[] = {
        {"an odd number of positions", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0.5f, 0.5f}}, std::vector<Vector2>(6), 4},
        {"fewer coordinates than positions", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, std::vector<Vector2>(3), 2},
        {"no coordinates at all", {{0, 0}, {0, 1}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capture and Radial are new for each case, so the single error expected below covers the
        // two rebuilds of one component.
        engine::LogCapture log;
        auto* radial = Effect<Radial>();
        radial->Owner().SetName("Arc");
        radial->normalizedPos = c.positions;
        radial->normalizedUV = c.uvs;
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            VertexHelper vh = Quad(0, 0, 10, 10);
            radial->ModifyMesh(vh);
            EXPECT_EQ(vh.CurrentVertCount(), c.vertices);
            EXPECT_EQ(vh.CurrentIndexCount(), c.vertices == 4 ? 6 : 0);
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Contains("Arc"));
    }
}

TEST_F(MeshEffectsTest, RadialOffsetIsTheDirectionAlongTheSweptArc) {
    auto* radial = Effect<Radial>();
    radial->AngleStart = 30;
    radial->Angle = 120;
    // The direction has length one and the angle AngleStart + t × Angle in degrees: 30, 90 and 150
    // for the three samples.
    const Vector3 start = radial->GetOffset(0), middle = radial->GetOffset(0.5f), end = radial->GetOffset(1);
    EXPECT_NEAR(start.x, 0.8660254f, 1e-6f);
    EXPECT_NEAR(start.y, 0.5f, 1e-6f);
    EXPECT_NEAR(middle.x, 0.0f, 1e-6f);
    EXPECT_NEAR(middle.y, 1.0f, 1e-6f);
    EXPECT_NEAR(end.x, -0.8660254f, 1e-6f);
    EXPECT_NEAR(end.y, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(start.z, 0.0f);
    // Per axis, the first argument plus the product of the other two: 0.25 + 0.5 × 0.5 = 0.5 and
    // 0.5 + 0.25 × 2 = 1. The 2 is not clamped to 1.
    const Vector2 uv = Radial::UVLerp({0.25f, 0.5f}, {0.5f, 0.25f}, {0.5f, 2});
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 1.0f);
}

TEST_F(MeshEffectsTest, ContentNamesEachEffectAndSetsItsFields) {
    const auto& registry = engine::ClassRegistry::Global();
    for (const char* name : {"Fill", "Radial", "Radios", "Heeling", "RotateUV", "TightImage"})
        EXPECT_NE(registry.Find(name), nullptr) << name;

    auto* radial = Effect<Radial>();
    EXPECT_EQ(radial->Segments, 5);
    EXPECT_FLOAT_EQ(radial->Angle, 45.0f);
    EXPECT_FLOAT_EQ(radial->UVPower, 1.0f);
    ASSERT_TRUE(engine::AuthoredFields::Overwrite(
        *radial, R"({"Angle": 90, "normalizedPos": [{"x": 0, "y": 0.5}, {"x": 1, "y": 0.5}],
                    "normalizedUV": [{"x": 0.25, "y": 0}, {"x": 0.75, "y": 1}]})"));
    EXPECT_FLOAT_EQ(radial->Angle, 90.0f);
    EXPECT_EQ(radial->normalizedPos, (std::vector<Vector2>{{0, 0.5f}, {1, 0.5f}}));
    EXPECT_EQ(radial->normalizedUV, (std::vector<Vector2>{{0.25f, 0}, {0.75f, 1}}));

    auto* rotate = Effect<RotateUV>();
    // The key is lower-case here, unlike Radial's Angle above, and the value is read back through
    // a method.
    ASSERT_TRUE(engine::AuthoredFields::Overwrite(*rotate, R"({"angle": 30})"));
    EXPECT_FLOAT_EQ(rotate->Angle(), 30.0f);
    auto* heeling = Effect<Heeling>();
    ASSERT_TRUE(engine::AuthoredFields::Overwrite(*heeling, R"({"heelX": {"x": 0.5, "y": 0.25}})"));
    EXPECT_EQ(heeling->heelX, (Vector2{0.5f, 0.25f}));
    auto* radios = Effect<Radios>();
    // The sine test above works its numbers out from these two defaults.
    EXPECT_FLOAT_EQ(radios->radios, 15.0f);
    EXPECT_FLOAT_EQ(radios->addX, -0.4f);
}

}  // namespace
