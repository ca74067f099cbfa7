/*
 * Checks that opening a full window ends the upgrade and friends modes of the farm view, while
 * popup and secondary windows leave them alone. The fixture adds one window of each kind, and the
 * tests set a mode, open windows and read the mode back. The mode and the event subscriptions are
 * static state shared between tests, so the fixture and the tests put them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/GUIManager.h"
#include "gui/windows/WindowBase.h"
#include "gui/windows/WindowSettings.h"
#include "tests/support/Windows.h"
#include "world/views/EntityFarmView.h"

namespace guardtest {
// The number only makes the types distinct, so that three windows with the same body can be
// registered as separate classes.
template <int N>
class Window : public WindowBase {};
using Full = Window<0>;
using Popup = Window<1>;
using Secondary = Window<2>;
}  // namespace guardtest

REGISTER_CLASS(guardtest::Full, WindowBase)
REGISTER_CLASS(guardtest::Popup, WindowBase)
REGISTER_CLASS(guardtest::Secondary, WindowBase)

namespace {

using Mode = EntityFarmView::Mode;

class FarmModeWindowGuardTest : public ::testing::Test {
protected:
    FarmModeWindowGuardTest() {
        full = testsupport::AddWindow<guardtest::Full>("Full");
        popup = testsupport::AddWindow<guardtest::Popup>("Popup");
        popup->settings = WindowSettings::Popup;
        secondary = testsupport::AddWindow<guardtest::Secondary>("Secondary");
        secondary->settings = WindowSettings::Secondary;
        runtime.Step(0.02f);
    }
    // The mode is static and outlives the fixture, so it is set back to Normal once the windows
    // are closed.
    ~FarmModeWindowGuardTest() override {
        GUIManager::CloseAllWindows(true);
        EntityFarmView::CurrentMode(Mode::Normal);
    }

    engine::Runtime runtime;
    WindowBase* full = nullptr;
    WindowBase* popup = nullptr;
    WindowBase* secondary = nullptr;
};

TEST_F(FarmModeWindowGuardTest, AFullWindowReturnsTheUpgradeAndFriendsModesToNormalAndLeavesTheOthers) {
    struct Case {
        Mode mode;
        bool full, popup, secondary;  // whether opening that window returns the town to Normal
    };
    const Case cases[] = {
        {Mode::Upgrade, true, false, false},       {Mode::Upgrade10, true, false, false},
        {Mode::UpgradeMax, true, false, false},    {Mode::Friends, true, false, false},
        {Mode::Market, false, false, false},       {Mode::Empty, false, false, false},
        {Mode::MarketNormal, false, false, false}, {Mode::Boiler, false, false, false},
    };
    for (const Case& c : cases) {
        for (auto [window, resets] : {std::pair{popup, c.popup}, {secondary, c.secondary}, {full, c.full}}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", " << window->Name());
            EntityFarmView::CurrentMode(c.mode);
            ASSERT_TRUE(window->Open());
            EXPECT_EQ(EntityFarmView::CurrentMode(), resets ? Mode::Normal : c.mode);
            // Back to a closed, Normal state, since the next window is tried under the same mode
            // from the start.
            GUIManager::CloseAllWindows(true);
            EntityFarmView::CurrentMode(Mode::Normal);
        }
    }
}

TEST_F(FarmModeWindowGuardTest, TheGuardListensToWindowsOnlyWhileSuchAModeIsOnAndOnlyOnce) {
    const size_t before = GUIManager::OnWindowOpened().Count();
    EntityFarmView::CurrentMode(Mode::Upgrade);
    EntityFarmView::CurrentMode(Mode::UpgradeMax);
    EntityFarmView::ForceMode(Mode::Friends);
    EXPECT_EQ(GUIManager::OnWindowOpened().Count(), before + 1);
    // Forcing a mode moves the guard without storing the mode: Friends keeps the one subscription,
    // Market drops it, and the stored UpgradeMax then survives a full window.
    EntityFarmView::ForceMode(Mode::Market);
    EXPECT_EQ(GUIManager::OnWindowOpened().Count(), before);
    ASSERT_TRUE(full->Open());
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::UpgradeMax) << "a forced Market took the guard away";
}

TEST_F(FarmModeWindowGuardTest, TheGuardRunsBeforeEveryViewSoAWindowAViewOpensAlreadyCounts) {
    // The window opens inside the mode change itself, so the mode ends as Normal only if the guard
    // is already subscribed when the views are told.
    const auto view = EntityFarmView::OnModeChanged.Subscribe([this](Mode m) {
        if (m == Mode::Upgrade) full->Open();
    });
    EntityFarmView::CurrentMode(Mode::Upgrade);
    EXPECT_EQ(EntityFarmView::CurrentMode(), Mode::Normal);
    EntityFarmView::OnModeChanged.Unsubscribe(view);
}

}  // namespace
