/*
 * Sets or glides the HUD's value, time and experience bars, steps frames by hand and compares the
 * text, the slider fill and the public state they end with. An instant set is checked right after
 * the call; a glide only takes its target at the call and moves while frames run. The experience
 * tests put a level table and a player in place before the bar, because its target and maximum
 * come from those too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "foundation/Clocks.h"
#include "screens/hud/UITimeSlider.h"

namespace {

class ValueBarsTest : public HudFixture {
protected:
    // Player level 1 with 0 experience and levels needing 100, 200, 300 and 400.
    Player* MakeLevelPlayer() {
        Levels({100, 200, 300, 400});
        return MakeItemsPlayer(GoodsAndMain(99));
    }
    // Reads the slider and not valueCurrent, because the two can differ: after a glide to 50 of
    // 100 overshoots, valueCurrent is 60 while the fill is 0.5.
    static float Fill(const UIValueSlider& bar) { return bar.Slider->Value(); }
};

// Without a positive maximum the time goes by the size of the change: 999 takes 0.15 s, 1000 and
// 9999 take 0.25 s and 10000 takes 0.5 s. With one, the expected times fit 0.15 + 0.35 * count /
// max, and the share is not capped at 1: 50 of 100 gives 0.325 s and 400 of 200 gives 0.85 s.
TEST_F(ValueBarsTest, TheDurationGrowsWithTheChange) {
    struct Case {
        double max;
        double count;
        float seconds;
    } cases[] = {{0, 999, 0.15f}, {0, 1000, 0.25f},  {0, 9999, 0.25f}, {0, 10000, 0.5f},
                 {-1, 20, 0.15f}, {100, 50, 0.325f}, {100, 0, 0.15f},  {200, 400, 0.85f}};
    auto* bar = MakeBar<UIValueSlider>();
    for (const Case& c : cases) {
        bar->maxValue = c.max;
        EXPECT_FLOAT_EQ(bar->AnimationDurationByCount(c.count), c.seconds) << c.max << " " << c.count;
    }
}

TEST_F(ValueBarsTest, AnInstantSetDrawsValueOverMaximumOrTheValueAlone) {
    auto* bar = MakeBar<UIValueSlider>();
    bar->Set(80, 100, true);
    EXPECT_EQ(TextOf(bar->Count), "80/100");
    EXPECT_FLOAT_EQ(Fill(*bar), 0.8f);
    bar->Set(5, 0, true);
    EXPECT_EQ(TextOf(bar->Count), "5");
    EXPECT_FLOAT_EQ(Fill(*bar), 1.0f);
    bar->Set(1500, 2000, true);
    EXPECT_EQ(TextOf(bar->Count), "1.5K/2K");
    // A new maximum redraws the fill from the value already held, with no second Set: 1500 / 3000
    // = 0.5.
    bar->SetMax(3000);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.5f);
}

TEST_F(ValueBarsTest, AGlideWaitsForTheFrameEndAndItsTimeoutThenStepsAndKeepsItsOvershoot) {
    auto* bar = MakeBar<UIValueSlider>();
    bar->Set(0, 100, true);
    bar->timeout = 0.1f;
    int finished = 0;
    bar->OnAnimationFinish = [&] { ++finished; };
    // A change of 50 out of 100 takes 0.325 s: frames of 0.0975 s are three tenths of it each.
    const float frame = 0.0975f;
    bar->Value(50);
    EXPECT_EQ(bar->valueTarget, 50);
    std::vector<double> reached;
    for (int i = 0; i < 7; ++i) {
        Step(frame);
        reached.push_back(bar->valueCurrent);
    }
    // Nothing moves in the first two frames, while the 0.1 s timeout runs. Each later step adds
    // 0.3 of 50, so the values go 15, 30, 45 and, passing the target on the fourth step, 60.
    const std::vector<double> expected{0, 0, 15, 30, 45, 60, 60};
    ASSERT_EQ(reached.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(reached[i], expected[i], 1e-3) << "frame " << i + 1;
    // The last step overshoots; the bar draws the target and keeps the overshoot as the value reached.
    EXPECT_EQ(TextOf(bar->Count), "50/100");
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.5f);
}

TEST_F(ValueBarsTest, ADisabledBarResumesOnlyTowardAHigherTarget) {
    struct Case {
        const char* name;
        double targetWhileHidden;  // < 0: none
        bool resumes;
    } cases[] = {{"the same target", -1, true}, {"a higher target", 90, true}, {"a lower target", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bar = MakeBar<UIValueSlider>();
        bar->Set(0, 100, true);
        bar->Value(80);
        // A change of 80 out of 100 takes 0.15 + 0.35 * 0.8 = 0.43 s, so 0.15 s of frames leaves
        // the glide part of the way.
        Step(0.05f, 3);
        const double reached = bar->valueCurrent;
        ASSERT_GT(reached, 0);
        ASSERT_LT(reached, 80);
        bar->Owner().SetActive(false);
        if (c.targetWhileHidden >= 0) bar->Value(c.targetWhileHidden);
        Step(0.05f, 20);
        EXPECT_EQ(bar->valueCurrent, reached);
        bar->Owner().SetActive(true);
        Step(0.05f, 40);
        const double target = c.targetWhileHidden >= 0 ? c.targetWhileHidden : 80;
        if (c.resumes) {
            EXPECT_EQ(TextOf(bar->Count), InvariantNumber::Format(target) + "/100");
        } else {
            EXPECT_EQ(bar->valueCurrent, reached);
        }
        engine::DestroyNow(&bar->Owner());
    }
}

// A time bar fills by what is left: 15 of 60 s gives 1 - 0.25 = 0.75. With a maximum of 0 or below
// the fill is 0, the reverse of the full value bar above, while the text still shows the time.
TEST_F(ValueBarsTest, ATimeBarEmptiesAsTimePassesAndDrawsNothingUnsoundWithoutAMaximum) {
    struct Case {
        double max;
        double value;
        float fill;
    } cases[] = {{60, 15, 0.75f}, {60, 60, 0.0f}, {0, 15, 0.0f}, {-5, 15, 0.0f}};
    auto* bar = MakeBar<UITimeSlider>();
    for (const Case& c : cases) {
        bar->Set(c.value, c.max, true);
        EXPECT_FALSE(std::isnan(Fill(*bar)));
        EXPECT_FLOAT_EQ(Fill(*bar), c.fill) << c.max;
        EXPECT_EQ(TextOf(bar->Count), Clocks::SecToTime(static_cast<float>(c.value))) << c.max;
    }
    bar->Set(15.9, 60, true);
    EXPECT_EQ(TextOf(bar->Count), Clocks::SecToTime(15.0f));
}

TEST_F(ValueBarsTest, AGlideWithoutAnyTimeTakesItsEndAtOnce) {
    auto* bar = MakeBar<UIValueSlider>();
    bar->Set(0, 100, true);
    // A zero multiplier leaves a glide of no length, where elapsed time over duration is no usable
    // share. The bar has to land on exactly 40, with no overshoot.
    bar->durationMultiplier = 0;
    bar->Value(40);
    Step(0.02f, 3);
    EXPECT_FALSE(std::isnan(Fill(*bar)));
    EXPECT_EQ(bar->valueCurrent, 40);
    EXPECT_EQ(TextOf(bar->Count), "40/100");
}

TEST_F(ValueBarsTest, TheExperienceTargetAddsEveryLevelTheBarStillHasToPass) {
    Levels({10, 20, 100, 150, 200});
    Player* player = MakeItemsPlayer(GoodsAndMain(99));
    player->level(5);
    player->Items->AddItem(kExp, 40);
    auto* bar = MakeBar<UIExpSlider>();
    bar->level = 3;
    // The 1 passed in has no part in the result. The bar stands at level 3 and the player at 5, so
    // the target is the player's 40 plus the 100 and 150 that levels 3 and 4 need: 290.
    bar->SetTargetValue(1);
    EXPECT_EQ(bar->valueTarget, 290);
}

TEST_F(ValueBarsTest, TheExperienceBarAtTheTopLevelShowsAFullBarAndTheMaxText) {
    Player* player = MakeLevelPlayer();
    player->level(4);
    auto* bar = MakeBar<UIExpSlider>();
    bar->maxText = engine::Object::Create("Max", &bar->Owner())->AddComponent<engine::Text>();
    bar->levelText = engine::Object::Create("Level", &bar->Owner())->AddComponent<engine::Text>();
    bar->Init(730);
    // At the top level the maximum is -1, so the fill is full and the count text carries no slash
    // part. That text is still written although its object is hidden.
    EXPECT_EQ(bar->maxValue, -1);
    EXPECT_FLOAT_EQ(Fill(*bar), 1.0f);
    EXPECT_EQ(TextOf(bar->Count), "730");
    EXPECT_TRUE(bar->maxText->Owner().ActiveSelf());
    EXPECT_FALSE(bar->Count->Owner().ActiveSelf());
    EXPECT_EQ(TextOf(bar->levelText), "4");

    player->level(1);
    bar->Init(30);
    EXPECT_FALSE(bar->maxText->Owner().ActiveSelf());
    EXPECT_TRUE(bar->Count->Owner().ActiveSelf());
    EXPECT_EQ(TextOf(bar->Count), "30/100");
    EXPECT_EQ(TextOf(bar->levelText), "1");
}

TEST_F(ValueBarsTest, ALevelOutsideTheTableDrawsAFullBarNotANaN) {
    MakeLevelPlayer();
    auto* bar = MakeBar<UIExpSlider>();
    bar->Init(0);
    bar->Set(20, 0, true);
    EXPECT_FLOAT_EQ(Fill(*bar), 1.0f);
    EXPECT_EQ(TextOf(bar->Count), "20/0");
}

TEST_F(ValueBarsTest, AGainOverSeveralLevelsRaisesEachLevelUpInOrderThenTheEndOnce) {
    Player* player = MakeLevelPlayer();
    // The counter of the bar's own object pulses at each level-up.
    auto* counter = MakeCounter<ResourceIndicator>("Experience");
    auto* bar = MakeBar<UIExpSlider>(&counter->Owner());
    bar->Init(50);
    ASSERT_EQ(bar->level, 1);

    std::vector<std::string> log;
    PlayerExperience::LevelUpEvent.Subscribe([&](int32_t level) {
        // The values are read inside the handler, so the log shows that the bar is emptied and has
        // its new maximum before the event is raised.
        log.push_back("level " + std::to_string(level) + " from " + InvariantNumber::Format(bar->valueCurrent) +
                      " of " + InvariantNumber::Format(bar->maxValue));
    });
    UIExpSlider::OnAnimationEnd.Subscribe([&] { log.push_back("end at " + TextOf(bar->Count)); });

    // The player passes levels 2 and 3 at once and keeps 30 experience.
    player->Items->AddItem(kExp, 330);
    ASSERT_EQ(player->level(), 3);
    ASSERT_EQ(player->Items->ItemCount(kExp), 30);
    // A length other than 1 is set first, so the 1.0 read after the level-up must have been put
    // there by the bar.
    counter->iconScaleTweener->SetDuration(0.2f);
    bar->Value(0);
    EXPECT_EQ(bar->valueTarget, 30 + 100 + 200);

    double lastFill = -1;
    bool refilled = false;
    for (int i = 0; i < 200 && log.size() < 3; ++i) {
        Step(0.02f);
        const double fill = Fill(*bar);
        if (log.size() == 1 && fill < lastFill) refilled = true;
        lastFill = fill;
        if (log.size() == 1) {
            EXPECT_FLOAT_EQ(counter->iconScaleTweener->Duration(), 1.0f);
        }
    }
    EXPECT_TRUE(refilled);
    // Each level-up empties the bar and gives it the next level's maximum; the end comes at the player's own level.
    EXPECT_EQ(log, (std::vector<std::string>{"level 2 from 0 of 200", "level 3 from 0 of 300", "end at 30/300"}));
    EXPECT_EQ(bar->level, 3);
    Step(0.02f, 50);
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
