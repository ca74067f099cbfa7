/*
 * Pins down what ExtensionsVectors gives for plain values: component operations, path
 * interpolation, random offsets, boxes, JSON, rectangle slices and hex colours. The random helpers
 * draw from the source that a RandomScope installs, so a scripted source sets the values and
 * records the ranges asked for, while a seeded one checks bounds over many draws. Many inputs sit
 * on edges such as halves, negative zero, NaN, touching boxes and null, where a small change of
 * method would alter the result.
 */
#include "foundation/ExtensionsVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/time/Random.h"

namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using V = ExtensionsVectors;

TEST(ExtensionsVectorsTest, ComponentOperations) {
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2.
    EXPECT_EQ(V::Round({0.5f, 1.5f, -2.5f}), Vector3(0, 2, -2));
    EXPECT_EQ(V::Round({0.49f, 2.5f, -0.6f}), Vector3(0, 2, -1));
    // Zero counts as positive, negative zero included, so a sign is never 0.
    EXPECT_EQ(V::Sign({0, -3, 2}), Vector3(1, -1, 1));
    EXPECT_EQ(V::Sign({-0.0f, 0.1f, -0.1f}), Vector3(1, 1, -1));
    EXPECT_EQ(V::Abs({-1, 2, -0.5f}), Vector3(1, 2, 0.5f));
    EXPECT_EQ(V::Floor({1.5f, -1.5f, 2}), Vector3(1, -2, 2));
    EXPECT_EQ(V::Ceil({1.5f, -1.5f, 2}), Vector3(2, -1, 2));
    // The y of 1.2 passes through unrounded, while x goes up to 2 and z to -1.
    EXPECT_EQ(V::CeilXZ({1.2f, 1.2f, -1.2f}), Vector3(2, 1.2f, -1));
    EXPECT_EQ(V::SetX({1, 2, 3}, 9), Vector3(9, 2, 3));
    EXPECT_EQ(V::SetY({1, 2, 3}, 9), Vector3(1, 9, 3));
    EXPECT_EQ(V::SetZ({1, 2, 3}, 9), Vector3(1, 2, 9));
    EXPECT_EQ(V::xz({1, 2, 3}), Vector2(1, 3));
    EXPECT_EQ(V::FlipXZ({1, 2, 3}), Vector3(3, 2, 1));
    EXPECT_EQ(V::FlipXZ({1, 2, 3}, true), Vector3(3, 2, 1));
    EXPECT_EQ(V::FlipXZ({1, 2, 3}, false), Vector3(1, 2, 3));
}

TEST(ExtensionsVectorsTest, PolylineLerp) {
    const std::vector<Vector3> path{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    // Two segments of equal length make 0.75 fall 1.5 segments along, half way down the second.
    EXPECT_EQ(V::Lerp(path, 0.75f), Vector3(10, 0, 5));
    EXPECT_EQ(V::Lerp(path, 0.25f), Vector3(5, 0, 0));
    EXPECT_EQ(V::Lerp(path, 0.5f), Vector3(10, 0, 0));
    // Positions beyond the ends are held to the last or first point, and NaN gives the first.
    EXPECT_EQ(V::Lerp(path, 2.0f), Vector3(10, 0, 10));
    EXPECT_EQ(V::Lerp(path, 1.0f), Vector3(10, 0, 10));
    EXPECT_EQ(V::Lerp(path, -1.0f), Vector3(0, 0, 0));
    EXPECT_EQ(V::Lerp(path, std::numeric_limits<float>::quiet_NaN()), Vector3(0, 0, 0));
    // A path of one point has no segment to interpolate, so that point is the answer at each
    // position.
    for (float at : {0.0f, 0.3f, 1.0f, 7.0f})
        EXPECT_EQ(V::Lerp({{4, 5, 6}}, at), Vector3(4, 5, 6)) << at;
    EXPECT_THROW(V::Lerp({}, 0.5f), std::invalid_argument);
}

TEST(ExtensionsVectorsTest, RandomOffsetsDrawEachComponentInOrder) {
    engine::ScriptedRandom random;
    engine::RandomScope scope(random);
    random.QueueFloats({4.0f, 2.0f});
    EXPECT_EQ(V::RandomXZ(Vector2(4, 2)), Vector3(4, 0, 2));
    ASSERT_EQ(random.FloatDraws().size(), 2u);
    // The recorded ranges show what was asked for: x between 0 and 4 first, then z between 0 and
    // 2.
    EXPECT_EQ(random.FloatDraws()[0].a, 0.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 4.0f);
    EXPECT_EQ(random.FloatDraws()[1].a, 0.0f);
    EXPECT_EQ(random.FloatDraws()[1].b, 2.0f);

    random.QueueFloats({-1.0f, 0.5f});
    // The factors scale the size into a range: x starts at 4 * -0.5 = -2 and z ends at 2 * 0.5 =
    // 1. The y of 99 is unused and comes out as 0.
    EXPECT_EQ(V::RandomXZ(Vector3(4, 99, 2), -0.5f, 0.5f), Vector3(-1, 0, 0.5f));
    EXPECT_EQ(random.FloatDraws()[2].a, -2.0f);
    EXPECT_EQ(random.FloatDraws()[3].b, 1.0f);

    random.QueueFloats({1, 2, 3});
    EXPECT_EQ(V::RandomXYZ(Vector3(10, 20, 30), 0.1f, 0.2f), Vector3(1, 2, 3));
    // Draws pile up over the whole test, so 4 to 6 belong to this call: y starts at 20 * 0.1 = 2
    // and z ends at 30 * 0.2 = 6.
    EXPECT_EQ(random.FloatDraws()[5].a, 2.0f);
    EXPECT_EQ(random.FloatDraws()[6].b, 6.0f);
    random.QueueFloats({7, 8});
    EXPECT_EQ(V::RandomXY(Vector2(10, 20), 0.5f), Vector2(7, 8));
    // With a single factor the upper end is the full size, so y is drawn between 20 * 0.5 = 10 and
    // 20.
    EXPECT_EQ(random.FloatDraws()[8].a, 10.0f);
    EXPECT_EQ(random.FloatDraws()[8].b, 20.0f);
}

TEST(ExtensionsVectorsTest, RandomPointsStayInTheBox) {
    engine::SeededRandom seeded(7);
    engine::RandomScope scope(seeded);
    const Bounds box({1, 2, 3}, {4, 2, 6});
    for (int i = 0; i < 500; ++i) {
        const Vector3 onGround = V::GetRandomPoint(box);
        EXPECT_TRUE(box.Contains(onGround));
        // By default the height is not drawn but taken from the box's centre, here 2.
        EXPECT_EQ(onGround.y, 2.0f);
        EXPECT_TRUE(box.Contains(V::GetRandomPoint(box, false)));
        const Vector3 offset = V::RandomXZ(Vector2(4, 2));
        EXPECT_TRUE(offset.x >= 0 && offset.x <= 4 && offset.y == 0 && offset.z >= 0 && offset.z <= 2);
    }
}

TEST(ExtensionsVectorsTest, BoxOverlap) {
    const Bounds unit({0, 0, 0}, {1, 1, 1});
    // In x the boxes span -0.5 to 0.5 and 0 to 1, which share 0 to 0.5: size 0.5, centre 0.25.
    const auto overlap = V::GetIntersect(unit, Bounds({0.5f, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->size, Vector3(0.5f, 1, 1));
    EXPECT_EQ(overlap->center, Vector3(0.25f, 0, 0));

    // A shared face still counts as an overlap, with size 0 along that axis.
    const auto touching = V::GetIntersect(unit, Bounds({1, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->size, Vector3(0, 1, 1));
    EXPECT_EQ(touching->center, Vector3(0.5f, 0, 0));

    EXPECT_FALSE(V::GetIntersect(unit, Bounds({2, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(V::GetIntersect(unit, Bounds({0, 0, 3}, {1, 1, 1})));
    const auto inner = V::GetIntersect(Bounds({0, 0, 0}, {4, 4, 4}), unit);
    ASSERT_TRUE(inner);
    EXPECT_EQ(*inner, unit);
}

TEST(ExtensionsVectorsTest, InsideOnTheGround) {
    const Bounds box({0, 0, 0}, {2, 2, 2});
    // Height plays no part, and points on the edge count as inside.
    EXPECT_TRUE(V::IsInside(Vector3(0, 100, 0), box));
    EXPECT_TRUE(V::IsInside(Vector3(1, 0, -1), box));
    EXPECT_FALSE(V::IsInside(Vector3(1.01f, 0, 0), box));
    EXPECT_TRUE(V::IsInside(Bounds({0, 50, 0}, {2, 1, 2}), box));
    EXPECT_TRUE(V::IsInside(Bounds({0.5f, 0, 0}, {1, 10, 1}), box));
    // This one spans -0.5 to 1.5 in x and so passes the edge at 1; the box of size 1 above ends
    // exactly there.
    EXPECT_FALSE(V::IsInside(Bounds({0.5f, 0, 0}, {2, 1, 2}), box));
    EXPECT_FALSE(V::IsInside(box, Bounds({0, 0, 0}, {1, 1, 1})));
}

TEST(ExtensionsVectorsTest, JsonForms) {
    EXPECT_EQ(V::Serialize({1, 2.5f, -3})->ToJson(), R"({"x":1,"y":2.5,"z":-3})");
    EXPECT_EQ(V::SerializeXZ({1, 2, 3})->ToJson(), R"({"x":1,"z":3})");
    EXPECT_EQ(V::Serialize({0.1f, 0, 0})->Get("x").kind(), AnyValue::Kind::Single);
    // The y left out by SerializeXZ reads back as 0.
    EXPECT_EQ(V::DeserializeAsVector3(JsonObject::FromJson(V::SerializeXZ({1, 2, 3})->ToJson())), Vector3(1, 0, 3));
    // The text must carry enough digits for the same floats to come back.
    EXPECT_EQ(V::DeserializeAsVector3(JsonObject::FromJson(V::Serialize({0.1f, -2, 1e-5f})->ToJson())),
              Vector3(0.1f, -2, 1e-5f));
    // A number held as text is read, while null and text that is no number give 0.
    EXPECT_EQ(V::DeserializeAsVector3(JsonObject::FromJson(R"({"x":"4","y":null,"z":"bad"})")), Vector3(4, 0, 0));
    EXPECT_EQ(V::DeserializeAsVector3(nullptr), Vector3(0, 0, 0));
}

TEST(ExtensionsVectorsTest, RectangleSlices) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(V::Slice(r, 30), Rect(10, 20, 30, 50));
    // With two numbers the first is an offset and the second the width, so x becomes 10 + 5 = 15.
    EXPECT_EQ(V::Slice(r, 5, 30), Rect(15, 20, 30, 50));
    EXPECT_EQ(V::Slice(r, 5, 30, 8), Rect(15, 20, 30, 8));
    // Right starts at the far edge, 10 + 100 = 110, and Down at 20 + 50 = 70; the size is kept
    // unless a new one is given.
    EXPECT_EQ(V::Right(r), Rect(110, 20, 100, 50));
    EXPECT_EQ(V::Right(r, 7), Rect(110, 20, 7, 50));
    EXPECT_EQ(V::Down(r), Rect(10, 70, 100, 50));
    EXPECT_EQ(V::Down(r, 7), Rect(10, 70, 100, 7));
    EXPECT_EQ(V::Height(r, 7), Rect(10, 20, 100, 7));
    // The padding comes off both sides: 10 - 2 * 2 = 6.
    EXPECT_EQ(V::Padding(Rect(0, 0, 10, 10), 2), Rect(2, 2, 6, 6));
}

TEST(ExtensionsVectorsTest, HexColours) {
    EXPECT_EQ(V::ToHEX(Color32(255, 128, 0, 64)), "FF8000");
    EXPECT_EQ(V::ToHEX(Color32(255, 128, 0, 64), true), "FF800040");
    // Float channels are cut, not rounded: 0.5 * 255 = 127.5 gives 7F, and 0.999 gives FE.
    EXPECT_EQ(V::ToHEX(Color(1, 0.5f, 0, 1)), "FF7F00");
    // Channels outside 0 to 1 are clamped first, so 2 gives FF and -1 gives 00.
    EXPECT_EQ(V::ToHEX(Color(2, -1, 0.999f, 0.5f), true), "FF00FE7F");
    EXPECT_EQ(V::ToHEX(Color(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1)), "000000");
    // Each channel takes two digits, so 10 is written as 0A.
    EXPECT_EQ(V::ToHEX(Color32(10, 171, 205)), "0AABCD");
}

}  // namespace
