#include <gtest/gtest.h>

#include <cmath>

#include "FarmFixture.h"

namespace {

using S = EntityFarmSettings;

// The starting town's apple farm, automated, on every road by which cycles are credited: ordinary quick ticks,
// a stalled frame, the catch-up of a profile load and the first tick of a new run.
class FarmCreditTest : public FarmFixture {
protected:
    FarmCreditTest() : FarmFixture(Town::Main) {}

    EntityFarm* Apple() { return dynamic_cast<EntityFarm*>(Own().GetEntityByID(29)); }
    EntityFarm* AutomatedApple() {
        Frames(2);
        EntityFarm* apple = Apple();
        EXPECT_NE(apple, nullptr);
        if (!apple) return nullptr;
        TapOn(apple);
        Frames(2);
        // The farm's own steps make it faster and automated, and are kept in the profile.
        for (int step = 0; step < 3; ++step)
            EXPECT_TRUE(S::ApplyNextUpgrade(apple, rules->FarmBonusList));
        EXPECT_TRUE(apple->IsProductionLooped);
        start = apple->timerStart;
        return apple;
    }
    static double Earned(EntityFarm* farm) { return farm->CoinsStored + farm->CoinsCollected(); }
    // Saves, closes the game for `closed` quick ticks and starts the next run.
    void Restart(int64_t closed) {
        ASSERT_TRUE(Player::Current()->Save(true));
        EndRun();
        calendar.Advance(closed * (engine::ticks::kPerSecond / Clocks::TicksPerSecond()));
        // A new run starts with no quick tick handled.
        S::timeBeforePause = 0;
        LoadMainScene();
        Frames(2);
    }
    void OrdinaryTicks(int count) {
        for (int i = 0; i < count; ++i)
            Ticks(1);
    }

    int64_t start = 0;
};

TEST_F(FarmCreditTest, EachCycleIsCreditedOnceWhicheverRoadCountsIt) {
    EntityFarm* apple = AutomatedApple();
    ASSERT_NE(apple, nullptr);
    const double income = apple->TotalIncome();
    const double length = apple->Duration();
    ASSERT_EQ(length, std::floor(length)) << "a cycle of whole quick ticks";
    ASSERT_GT(income, 0);

    OrdinaryTicks(25);
    Ticks(37);  // one stalled frame
    OrdinaryTicks(4);
    Restart(53);
    apple = Apple();
    ASSERT_NE(apple, nullptr);
    OrdinaryTicks(12);

    const auto cycles = std::floor(static_cast<double>(Clocks::QuickTime - start) / length);
    EXPECT_DOUBLE_EQ(Earned(apple), cycles * income);
}

TEST_F(FarmCreditTest, ARainThatEndedWhileTheGameWasClosedCountsUpToItsEndAndIsGoneAfterTheLoad) {
    EntityFarm* apple = AutomatedApple();
    ASSERT_NE(apple, nullptr);
    const double income = apple->TotalIncome();
    const auto length = static_cast<int64_t>(apple->Duration());
    // Twice the coins for three cycles.
    S::BonusApply("bRain", 1.0f, 2.0f, 0.0f, start + 3 * length);
    ASSERT_DOUBLE_EQ(apple->TotalIncome(), 2 * income);
    OrdinaryTicks(2);
    Restart(10 * length);
    apple = Apple();
    ASSERT_NE(apple, nullptr);

    EXPECT_EQ(S::BonusGet("bRain"), nullptr);
    // Three cycles at the rain's double income up to its end, the rest at the normal one.
    const double after =
        std::floor(static_cast<double>(Clocks::QuickTime - start - 3 * length) / static_cast<double>(length));
    EXPECT_DOUBLE_EQ(Earned(apple), 3 * 2 * income + after * income);
    EXPECT_DOUBLE_EQ(apple->TotalIncome(), income);
}

}  // namespace
