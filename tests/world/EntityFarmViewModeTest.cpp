/*
 * Checks the static mode switch that farm views share, without building a view. The fixture
 * records what OnModeChanged raises, and the tests compare that list with the stored mode and the
 * remembered upgrade mode. Setting a mode raises it on a change, while forcing one raises it
 * without storing it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "world/views/EntityFarmView.h"

namespace {

using Mode = EntityFarmView::Mode;

class EntityFarmViewModeTest : public ::testing::Test {
protected:
    EntityFarmViewModeTest() {
        token = EntityFarmView::OnModeChanged.Subscribe([this](Mode m) { raised.push_back(m); });
    }
    ~EntityFarmViewModeTest() override {
        EntityFarmView::OnModeChanged.Unsubscribe(token);
        // The mode is static and would carry over into the next test. The recorder is unsubscribed
        // first, so this reset is not noted.
        EntityFarmView::CurrentMode(Mode::Normal);
    }

    Callback<void(Mode)>::Token token;
    std::vector<Mode> raised;
};

TEST_F(EntityFarmViewModeTest, ANewModeIsStoredAndRaisedTheSameModeDoesNothingAndOnlyUpgradeModesAreRemembered) {
    struct Step {
        Mode set;
        bool raises;
        Mode lastUpgrade;
    };
    // The rows build on each other. Normal is already set, so the first raises nothing; Market
    // after Upgrade10 is raised but leaves Upgrade10 as the last upgrade mode.
    const Step steps[] = {
        {Mode::Normal, false, Mode::Upgrade},       {Mode::Upgrade10, true, Mode::Upgrade10},
        {Mode::Upgrade10, false, Mode::Upgrade10},  {Mode::Market, true, Mode::Upgrade10},
        {Mode::UpgradeMax, true, Mode::UpgradeMax}, {Mode::Friends, true, Mode::UpgradeMax},
        {Mode::Upgrade, true, Mode::Upgrade},       {Mode::Boiler, true, Mode::Upgrade},
        {Mode::Normal, true, Mode::Upgrade},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.set));
        raised.clear();
        EntityFarmView::CurrentMode(s.set);
        EXPECT_EQ(EntityFarmView::CurrentMode(), s.set);
        EXPECT_EQ(raised, s.raises ? std::vector<Mode>{s.set} : std::vector<Mode>{});
        EXPECT_EQ(EntityFarmView::LastUpgradeMode(), s.lastUpgrade);
    }
}

TEST_F(EntityFarmViewModeTest, AForcedModeIsRaisedEvenWhenEqualAndStoresNothing) {
    EntityFarmView::CurrentMode(Mode::Upgrade);
    EntityFarmView::ForceMode(Mode::Market);
    EntityFarmView::ForceMode(Mode::Upgrade);
    EXPECT_EQ(raised, (std::vector<Mode>{Mode::Upgrade, Mode::Market, Mode::Upgrade}));
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Upgrade);
}

TEST_F(EntityFarmViewModeTest, AViewThatUnsubscribesAndSubscribesItselfAgainDuringTheEventRunsOnce) {
    int calls = 0;
    Callback<void(Mode)>::Token view;
    std::function<void(Mode)> changeMode = [&](Mode) {
        ++calls;
        // The running handler drops its own token and subscribes anew. If the new subscription
        // joined the event under way, calls would pass 1; if the old one survived, the forced
        // event would count more than once.
        EntityFarmView::OnModeChanged.Unsubscribe(view);
        view = EntityFarmView::OnModeChanged.Subscribe(changeMode);
    };
    view = EntityFarmView::OnModeChanged.Subscribe(changeMode);
    EntityFarmView::CurrentMode(Mode::Market);
    EXPECT_EQ(calls, 1);
    EntityFarmView::ForceMode(Mode::Market);
    EXPECT_EQ(calls, 2);
    EntityFarmView::OnModeChanged.Unsubscribe(view);
}

}  // namespace
