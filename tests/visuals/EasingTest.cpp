/*
 * Holds the easing curves to values worked out by hand. One table pairs each enumerated curve with
 * its function and four points; the main test calls the curve through Easing::Get for the three
 * points inside the range and directly for the one outside. The other tests cover what the table
 * cannot: exact equality at the ends, the fallback to linear for values that have no curve, and
 * the numbers and names of the enumeration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/EnumInfo.h"
#include "visuals/Easing.h"

namespace {

using EaseType = Easing::EaseType;

// Each curve from 1 to 3, at t = 0, 0.5 and 1 and at one point past the ends (where the curve is defined), worked
// out from the curve's formula. Only linear and spring clamp, so their point outside lands on the end.
struct EaseCase {
    EaseType type;
    Easing::EaseFunction curve;
    float at[3];
    float outside;
    float valueOutside;
};

// easeInQuad is 1 + 2t², so t = 0.5 gives 1.5 and t = 1.5 gives 5.5. The exponential curves do not
// quite reach their ends: easeInExpo starts at 1 + 2 / 1024 = 1.001953. easeInCirc takes the root
// of 1 − t², which is negative at t = 1.5, so its outside point is −0.5.
constexpr EaseCase kCases[] = {
    {EaseType::easeInQuad, &Easing::easeInQuad, {1.0f, 1.5f, 3.0f}, 1.5f, 5.5f},
    {EaseType::easeOutQuad, &Easing::easeOutQuad, {1.0f, 2.5f, 3.0f}, 1.5f, 2.5f},
    {EaseType::easeInOutQuad, &Easing::easeInOutQuad, {1.0f, 2.0f, 3.0f}, 1.5f, 2.0f},
    {EaseType::easeInCubic, &Easing::easeInCubic, {1.0f, 1.25f, 3.0f}, 1.5f, 7.75f},
    {EaseType::easeOutCubic, &Easing::easeOutCubic, {1.0f, 2.75f, 3.0f}, 1.5f, 3.25f},
    {EaseType::easeInOutCubic, &Easing::easeInOutCubic, {1.0f, 2.0f, 3.0f}, 1.5f, 4.0f},
    {EaseType::easeInQuart, &Easing::easeInQuart, {1.0f, 1.125f, 3.0f}, 1.5f, 11.125f},
    {EaseType::easeOutQuart, &Easing::easeOutQuart, {1.0f, 2.875f, 3.0f}, 1.5f, 2.875f},
    {EaseType::easeInOutQuart, &Easing::easeInOutQuart, {1.0f, 2.0f, 3.0f}, 1.5f, 2.0f},
    {EaseType::easeInQuint, &Easing::easeInQuint, {1.0f, 1.0625f, 3.0f}, 1.5f, 16.1875f},
    {EaseType::easeOutQuint, &Easing::easeOutQuint, {1.0f, 2.9375f, 3.0f}, 1.5f, 3.0625f},
    {EaseType::easeInOutQuint, &Easing::easeInOutQuint, {1.0f, 2.0f, 3.0f}, 1.5f, 4.0f},
    {EaseType::easeInSine, &Easing::easeInSine, {1.0f, 1.585786f, 3.0f}, 1.5f, 4.414214f},
    {EaseType::easeOutSine, &Easing::easeOutSine, {1.0f, 2.414214f, 3.0f}, 1.5f, 2.414214f},
    {EaseType::easeInOutSine, &Easing::easeInOutSine, {1.0f, 2.0f, 3.0f}, 1.5f, 2.0f},
    {EaseType::easeInExpo, &Easing::easeInExpo, {1.001953f, 1.0625f, 3.0f}, 1.5f, 65.0f},
    {EaseType::easeOutExpo, &Easing::easeOutExpo, {1.0f, 2.9375f, 2.998047f}, 1.5f, 2.999939f},
    {EaseType::easeInOutExpo, &Easing::easeInOutExpo, {1.000977f, 2.0f, 2.999023f}, 1.5f, 2.999999f},
    {EaseType::easeInCirc, &Easing::easeInCirc, {1.0f, 1.267949f, 3.0f}, -0.5f, 1.267949f},
    {EaseType::easeOutCirc, &Easing::easeOutCirc, {1.0f, 2.732051f, 3.0f}, 1.25f, 2.936492f},
    {EaseType::easeInOutCirc, &Easing::easeInOutCirc, {1.0f, 2.0f, 3.0f}, 1.25f, 2.866025f},
    {EaseType::linear, &Easing::linear, {1.0f, 2.0f, 3.0f}, 1.5f, 3.0f},
    {EaseType::spring, &Easing::spring, {1.0f, 3.102032f, 3.0f}, 1.5f, 3.0f},
    {EaseType::easeInBounce, &Easing::easeInBounce, {1.0f, 1.46875f, 3.0f}, 1.5f, -0.78125f},
    {EaseType::easeOutBounce, &Easing::easeOutBounce, {1.0f, 2.53125f, 3.0f}, 1.5f, 7.46875f},
    {EaseType::easeInOutBounce, &Easing::easeInOutBounce, {1.0f, 2.0f, 3.0f}, 1.5f, 11.25f},
    {EaseType::easeInBack, &Easing::easeInBack, {1.0f, 0.824605f, 3.0f}, 1.5f, 11.57855f},
    {EaseType::easeOutBack, &Easing::easeOutBack, {1.0f, 3.175395f, 3.0f}, 1.5f, 4.526185f},
    {EaseType::easeInOutBack, &Easing::easeInOutBack, {1.0f, 2.0f, 3.0f}, 1.5f, 9.189819f},
    {EaseType::easeInElastic, &Easing::easeInElastic, {1.0f, 0.96875f, 3.0f}, 1.5f, -31.0f},
    {EaseType::easeOutElastic, &Easing::easeOutElastic, {1.0f, 3.03125f, 3.0f}, 1.5f, 2.999939f},
    {EaseType::easeInOutElastic, &Easing::easeInOutElastic, {1.0f, 2.0f, 3.0f}, 1.5f, 3.0f},
};

void ExpectNear(float actual, float expected, const std::string& what) {
    // The allowance is relative for large values, 65 × 0.00002 = 0.0013, and does not drop below
    // 0.00002 for small ones.
    EXPECT_NEAR(actual, expected, 2e-5f * std::max(1.0f, std::fabs(expected))) << what;
}

TEST(EasingTest, EveryCurveOfTheEnumerationByItsFormula) {
    // The enumeration has 33 members; punch is the one without a row, because Get answers it with
    // linear.
    static_assert(std::size(kCases) == 32, "every curve of the enumeration");
    for (const EaseCase& c : kCases) {
        const std::string name = EnumInfo::Of<EaseType>().Format(static_cast<int64_t>(c.type));
        EXPECT_EQ(Easing::Get(c.type), c.curve) << name;
        const float ts[3] = {0.0f, 0.5f, 1.0f};
        for (int i = 0; i < 3; ++i)
            ExpectNear(Easing::Get(c.type)(1.0f, 3.0f, ts[i]), c.at[i], name + " at " + std::to_string(ts[i]));
        ExpectNear(c.curve(1.0f, 3.0f, c.outside), c.valueOutside, name + " at " + std::to_string(c.outside));
    }
}

TEST(EasingTest, TheElasticCurvesAndLinearMeetTheirEndsExactly) {
    for (Easing::EaseFunction curve : {&Easing::easeInElastic, &Easing::easeOutElastic, &Easing::easeInOutElastic}) {
        // Compared without tolerance: in float, start + (end − start) can miss 7.3 by a rounding
        // step, so a curve that worked out its end that way could fail here.
        EXPECT_EQ(curve(-2.5f, 7.3f, 0.0f), -2.5f);
        EXPECT_EQ(curve(-2.5f, 7.3f, 1.0f), 7.3f);
    }
    EXPECT_EQ(Easing::linear(2.0f, 5.0f, -0.5f), 2.0f);
    EXPECT_EQ(Easing::linear(2.0f, 5.0f, 1.5f), 5.0f);
}

TEST(EasingTest, PunchAndValuesOutsideTheCurvesFallBackToLinear) {
    // 21 is linear's own value, its place in the table counted from 0. 32 is punch, 33 is the
    // first value past the last member, and the negative ones lie before the first.
    for (int value : {21, 32, 33, 100, -1, -32})
        EXPECT_EQ(Easing::Get(static_cast<EaseType>(value)), &Easing::linear) << value;
}

TEST(EasingTest, TheMembersKeepTheirStoredValuesAndReadByName) {
    const auto& members = EnumInfo::Of<EaseType>().Members();
    ASSERT_EQ(members.size(), 33u);
    // The values run from 0 without gaps, so inserting a member in the middle would give the later
    // ones new numbers and change what a stored number means.
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i].value, static_cast<int64_t>(i)) << members[i].name;
    EXPECT_EQ(EnumInfo::Of<EaseType>().Parse("easeInOutBack"), 28);
    EXPECT_EQ(EnumInfo::Of<EaseType>().Parse("punch"), 32);
}

}  // namespace
