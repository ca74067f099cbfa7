#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "tests/support/Dialog.h"
#include "world/GameCamera.h"
#include "world/views/EntityFarmView.h"

namespace {

using Restrictions = GameCamera::Restrictions;
using Mode = EntityFarmView::Mode;

class GUIManagerTest : public ::testing::Test {
protected:
    GUIManagerTest() {
        engine::Object::Create("GUI")->AddComponent<GUIManager>();
        testsupport::AddDialog();
    }
    ~GUIManagerTest() override {
        GameCamera::currentRestrictions = Restrictions::None;
        EntityFarmView::CurrentMode(Mode::Normal);
        testsupport::CloseDialog();
    }

    std::function<void()> Record(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(0.02f);
    }

    engine::Runtime runtime;
    std::vector<std::string> ran;
};

TEST_F(GUIManagerTest, EachBlockerCountsUnlessItsFlagLeavesItOut) {
    struct Case {
        const char* blocker;
        std::function<void()> set;
        bool popups, drag, restrictions;
        bool busy;
    };
    const auto restrictUI = [] { GameCamera::currentRestrictions = Restrictions::Clicks | Restrictions::UI; };
    const auto restrictMap = [] { GameCamera::currentRestrictions = Restrictions::Map; };
    const auto upgrade = [] { EntityFarmView::CurrentMode(Mode::Upgrade); };
    const auto dialog = [] { UIDialog::Show("title", "text", {}); };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false, false, false, false},
        {"the interface restricted", restrictUI, false, false, false, true},
        {"the interface restricted, restrictions left out", restrictUI, false, false, true, false},
        {"only the map restricted", restrictMap, false, false, false, false},
        {"an upgrade mode", upgrade, false, false, false, true},
        {"an upgrade mode, restrictions left out", upgrade, false, false, true, true},
        {"an upgrade mode, the mode left out", upgrade, false, true, false, false},
        {"the dialog", dialog, false, false, false, true},
        {"the dialog, everything left out", dialog, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        c.set();
        EXPECT_EQ(GUIManager::AnyWindowsOpened(c.popups, c.drag, c.restrictions), c.busy);
        GameCamera::currentRestrictions = Restrictions::None;
        EntityFarmView::CurrentMode(Mode::Normal);
        testsupport::CloseDialog();
    }
}

TEST_F(GUIManagerTest, ABlockedActionWaitsWhileOneItsFlagsLetThroughRuns) {
    GameCamera::currentRestrictions = Restrictions::UI;
    EntityFarmView::CurrentMode(Mode::Friends);
    GUIManager::CallInQueue(Record("plain"));
    GUIManager::CallInQueue(Record("past the mode"), true, false, false);
    GUIManager::CallInQueue(Record("past both"), true, false, true);
    EXPECT_TRUE(ran.empty()) << "never inside the call";
    Frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"past both"}));

    GameCamera::currentRestrictions = Restrictions::None;
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"past both", "past the mode"}));
    EntityFarmView::CurrentMode(Mode::Normal);
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"past both", "past the mode", "plain"}));
    EXPECT_EQ(GUIManager::QueuedCount(), 0u);
}

TEST_F(GUIManagerTest, AnActionQueuedByAnActionWaitsForTheDialogItOpens) {
    GUIManager::CallInQueue([this] {
        ran.push_back("opens");
        UIDialog::Show("title", "text", {});
        GUIManager::CallInQueue(Record("after"));
    });
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"opens"}));
    testsupport::CloseDialog();
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"opens", "after"}));
}

}  // namespace
