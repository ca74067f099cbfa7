/*
 * Checks the two kinds of curve that motion is built from: keyed curves that give a number for a
 * time, and Catmull-Rom paths that give a point for t in 0..1. The keyed tests cover
 * interpolation, wrapping outside the keys and filling from JSON. The path tests check that the
 * curve meets its points at even steps of t, how the missing end neighbours are made up, and what
 * short or empty input gives. Expected values are worked out by hand and mostly compared within a
 * small tolerance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/CatmullRom.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"

using namespace engine;

namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    // A rise from 0 to 1 with flat ends, then a straight fall to -1 (slope -2 on both sides of the key at 2).
    AnimationCurve curve({{2, -1, -2, 0}, {0, 0, 0, 0}, {1, 1, 0, -2}});  // sorted when set
    struct Case {
        float time, value;
    };
    // The times -5 and 9 lie outside the keys and take the value of the nearest end key.
    const Case cases[] = {{-5, 0}, {0, 0}, {0.5f, 0.5f}, {0.25f, 0.15625f}, {1, 1}, {1.5f, 0}, {2, -1}, {9, -1}};
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
    EXPECT_FLOAT_EQ(curve.Length(), 2.0f);
}

TEST(AnimationCurveTest, FewKeysAndWrapModes) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    // A lone key gives its value at other times too; its slopes of 5 do not extend it into a line.
    EXPECT_EQ(AnimationCurve({{1, 7, 5, 5}}).Evaluate(-3), 7.0f);
    AnimationCurve ramp = AnimationCurve::Linear(0, 0, 1, 1);
    ramp.SetPostWrap(AnimationCurve::Wrap::Loop);
    ramp.SetPreWrap(AnimationCurve::Wrap::PingPong);
    // Loop takes 1.25 back to 0.25. PingPong mirrors the time before the first key, so -0.25 reads
    // 0.25, and -1.75 is on the way back at 2 - 1.75 = 0.25.
    EXPECT_NEAR(ramp.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(ramp.Evaluate(-0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(ramp.Evaluate(-1.75f), 0.25f, 1e-5f);
}

TEST(AnimationCurveTest, ReadsAsAnAuthoredFieldWithKeysSorted) {
    struct Holder {
        AnimationCurve curve;
        static void Describe(ClassBuilder<Holder>& c) { c.Field("curve", &Holder::curve); }
    } holder;
    // The keys are written latest first, so finding value 4 in front shows that filling sorts by
    // time, as the constructor does. The wrap mode is given by name.
    auto doc = JsonDocument::Parse(
        R"({"curve": {"keys": [{"time": 1, "value": 2}, {"time": 0, "value": 4}], "postWrap": "Loop"}})");
    ASSERT_TRUE(doc);
    FillContext context("test");
    ASSERT_TRUE(TableOf<Holder>().Fill(&holder, doc->Root(), context));
    context.Finish();
    ASSERT_EQ(holder.curve.Keys().size(), 2u);
    EXPECT_EQ(holder.curve.Keys()[0].value, 4.0f);
    EXPECT_EQ(holder.curve.PostWrap(), AnimationCurve::Wrap::Loop);
}

// Compares by distance, since spline points come out of float arithmetic and seldom match exactly.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).Magnitude() < 1e-4f;
}

TEST(CatmullRomTest, ThreePointsArePassedAtTheSegmentBoundaries) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 0}, {3, 0, 1}};
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(points, 0.0f), points[0]));
    // Three points make two segments, so t = 0.5 is their shared boundary.
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(points, 0.5f), points[1]));
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(points, 1.0f), points[2]));
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(points, 7.0f), points[2]));                         // t is clamped
    // The middle of the first segment, by the formula in the five-node test below, is (0.4375,
    // 1.25, -0.0625), clearly off the chord's middle at (0.5, 1, 0).
    EXPECT_FALSE(Near(*CatmullRom::PointOnPath(points, 0.25f), (points[0] + points[1]) * 0.5f));  // it curves
}

TEST(CatmullRomTest, TheControlPointsMirrorTheEnds) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 0}, {3, 0, 1}};
    const std::vector<Vector3> cps = CatmullRom::ControlPoints(points);
    ASSERT_EQ(cps.size(), 5u);
    // One point is added at each end by reflecting the neighbour through the end point: 2 * (0, 0,
    // 0) - (1, 2, 0) in front and 2 * (3, 0, 1) - (1, 2, 0) behind.
    EXPECT_TRUE(Near(cps[0], {-1, -2, 0}));
    EXPECT_TRUE(Near(cps[4], {5, -2, 2}));
}

TEST(CatmullRomTest, ARiseAndLandingPassesEveryNodeWithEvenSegments) {
    // A walk that leaves the ground, goes over a bump and lands: five nodes, four segments of t each.
    const std::vector<Vector3> nodes = {{0, 0, 0}, {1, 0, 0}, {2, 1.5f, 0}, {4, 1, 1}, {5, 0, 1}};
    // Node k is met at t = k / 4 although the nodes are unevenly spaced: t is shared equally among
    // segments, not by distance.
    for (size_t k = 0; k < nodes.size(); ++k)
        EXPECT_TRUE(Near(*CatmullRom::PointOnPath(nodes, static_cast<float>(k) / 4.0f), nodes[k])) << "node " << k;
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(nodes, 1.0f), nodes.back()));
    // The middle of a uniform segment b..c between a and d is (−a + 9b + 9c − d) / 16; the ends use the mirrored
    // points 2·p0 − p1 and 2·p4 − p3.
    const auto middle = [](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        return (a * -1.0f + b * 9.0f + c * 9.0f - d) / 16.0f;
    };
    const Vector3 before = nodes[0] * 2.0f - nodes[1];
    const Vector3 after = nodes[4] * 2.0f - nodes[3];
    // With four segments, t * 4 gives the segment and the place in it: 0.125 is the middle of the
    // first, 0.625 of the third and 0.875 of the last. The first and last need a mirrored
    // neighbour; the third has real nodes on both sides.
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(nodes, 0.125f), middle(before, nodes[0], nodes[1], nodes[2])));
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(nodes, 0.625f), middle(nodes[1], nodes[2], nodes[3], nodes[4])));
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(nodes, 0.875f), middle(nodes[2], nodes[3], nodes[4], after)));
}

TEST(CatmullRomTest, OneTwoAndNoPoints) {
    const std::vector<Vector3> one = {{2, 3, 4}};
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(one, 0.7f), one[0]));
    const std::vector<Vector3> two = {{0, 0, 0}, {4, 0, 2}};
    // Two points give a straight line at even speed, so t = 0.25 is a quarter of (4, 0, 2).
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(two, 0.25f), {1, 0, 0.5f}));
    EXPECT_TRUE(Near(*CatmullRom::PointOnPath(two, 0.8f), {3.2f, 0, 1.6f}));

    // Must exist before the failing calls below so that it collects the errors they log.
    LogCapture log;
    EXPECT_FALSE(CatmullRom::PointOnPath({}, 0.5f));
    const std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Interpolate takes its control points as given and adds no mirrored ends, so three are too
    // few here, while PointOnPath accepts three path points.
    EXPECT_FALSE(CatmullRom::Interpolate(three, 0.5f));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"a path needs at least one point",
                                                      "a path needs at least four control points, found 3"}));
}

}  // namespace
