/*
 * Tests the window manager's queue of actions and the check that says whether something stands in
 * an action's way. GUIManager::CallInQueue takes an action; a check waits 0.05 s of stepped time,
 * then walks the queue and runs what is not blocked. Blocked entries stay and are looked at again
 * on a trigger: a window closing, an update of the camera's restrictions or a deselection on the
 * map. Time moves only through Frames, so a test queues, steps, then compares the names gathered
 * in `ran`. Restrictions and farm mode are static, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "gui/windows/WindowBase.h"
#include "tests/support/Dialog.h"
#include "tests/support/Windows.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/views/EntityFarmView.h"

namespace managertest {
// Empty on purpose: the test that uses it needs no more than the opening and closing that
// WindowBase brings.
class Plain : public WindowBase {};
}  // namespace managertest

REGISTER_CLASS(managertest::Plain, WindowBase)

namespace {

using Restrictions = GameCamera::Restrictions;
using Mode = EntityFarmView::Mode;

class GUIManagerTest : public ::testing::Test {
protected:
    GUIManagerTest() {
        engine::Object::Create("GUI")->AddComponent<GUIManager>();
        testsupport::AddDialog();
    }
    // A restriction or mode left set would hold back the actions of the next test.
    ~GUIManagerTest() override {
        GameCamera::MapRestrictions.clear();
        GameCamera::currentRestrictions = Restrictions::None;
        EntityFarmView::CurrentMode(Mode::Normal);
        testsupport::CloseDialog();
    }

    // The name is copied into the lambda, which outlives this call; `this` is kept as a pointer,
    // so the actions write to the fixture's own `ran`.
    std::function<void()> Record(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
    // A step is 0.02 s: two frames (0.04 s) end before the queue's 0.05 s wait, three (0.06 s) go
    // past it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(0.02f);
    }

    // Built before the constructor body creates its objects, and still there while the destructor
    // body cleans up.
    engine::Runtime runtime;
    std::vector<std::string> ran;
};

TEST_F(GUIManagerTest, EachBlockerCountsUnlessItsFlagLeavesItOut) {
    struct Case {
        const char* blocker;
        std::function<void()> set;
        // Passed on in this order; true leaves a kind of blocker out of the question.
        bool popups, drag, restrictions;
        bool busy;
    };
    // UI is set together with Clicks, so the check has to find it among other bits. The Map
    // restriction below has no UI bit and must not count.
    const auto restrictUI = [] { GameCamera::currentRestrictions = Restrictions::Clicks | Restrictions::UI; };
    const auto restrictMap = [] { GameCamera::currentRestrictions = Restrictions::Map; };
    const auto upgrade = [] { EntityFarmView::CurrentMode(Mode::Upgrade); };
    const auto dialog = [] { UIDialog::Show("title", "text", {}); };
    // In these rows the third flag excuses a restricted interface and the second an upgrade mode.
    // The dialog counts even with all three flags set.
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
        // Reset inside the loop, since the fixture's destructor runs after the whole table and a
        // leftover blocker would make a later row busy.
        GameCamera::currentRestrictions = Restrictions::None;
        EntityFarmView::CurrentMode(Mode::Normal);
        testsupport::CloseDialog();
    }
}

TEST_F(GUIManagerTest, AnActionRunsOnlyOnceTheCheckHasWaitedItsTwentiethOfASecond) {
    GUIManager::CallInQueue(Record("queued"));
    EXPECT_TRUE(ran.empty()) << "never inside the call";
    EXPECT_TRUE(GUIManager::IsChecking());
    Frames(2);
    EXPECT_TRUE(ran.empty()) << "0.04 s passed";
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued"}));
    EXPECT_FALSE(GUIManager::IsChecking());
    EXPECT_EQ(GUIManager::QueuedCount(), 0u);
}

TEST_F(GUIManagerTest, ANoneActionIsQueuedAndRunsAsNothing) {
    // An empty function still takes a place in the queue, hence the count of 2, and the entry
    // behind it runs all the same.
    GUIManager::CallInQueue(nullptr);
    GUIManager::CallInQueue(Record("after"));
    EXPECT_EQ(GUIManager::QueuedCount(), 2u);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST_F(GUIManagerTest, ABlockedActionWaitsForATriggerWhileOneItsFlagsLetThroughRuns) {
    engine::Object* blocker = engine::Object::Create("Tutorial");
    GameCamera::Block(blocker, Restrictions::UI);
    EntityFarmView::CurrentMode(Mode::Friends);
    GUIManager::CallInQueue(Record("plain"));
    // The first flag lets an entry past the Friends mode here, the third past the UI restriction.
    // In the table of AnyWindowsOpened it is the second argument that excuses a mode, so the two
    // parameter lists should not be taken to line up.
    GUIManager::CallInQueue(Record("past the mode"), true, false, false);
    GUIManager::CallInQueue(Record("past both"), true, false, true);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"past both"})) << "a blocked first entry holds back no later one";

    // Unblocking is a trigger by itself: the entry held by the restriction alone now runs, while
    // "plain" fails again on the Friends mode.
    GameCamera::Unblock(blocker);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"past both", "past the mode"}));
    EntityFarmView::CurrentMode(Mode::Normal);
    // Ten frames are 0.2 s, four waits long, enough for a polling check to have run "plain".
    Frames(10);
    EXPECT_EQ(ran.size(), 2u) << "nothing polls: the mode's end is no trigger";
    GameCamera::UpdateRestrictions();
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"past both", "past the mode", "plain"}));
    EXPECT_EQ(GUIManager::QueuedCount(), 0u);
}

TEST_F(GUIManagerTest, TheTriggersAreHeldOnceWhileAnythingWaitsAndLetGoWhenTheQueueEmpties) {
    // The baseline is taken before the first entry, so subscribers that were there already do not
    // disturb the comparison.
    const size_t closed = GUIManager::OnWindowClosed().Count();
    const size_t restrictions = GameCamera::OnUpdateRestrictions.Count();
    EntityFarmView::CurrentMode(Mode::Upgrade);
    GUIManager::CallInQueue(Record("first"));
    GUIManager::CallInQueue(Record("second"));
    // A subscription for each entry would show as closed + 2.
    EXPECT_EQ(GUIManager::OnWindowClosed().Count(), closed + 1);
    EXPECT_EQ(GameCamera::OnUpdateRestrictions.Count(), restrictions + 1);
    Frames(3);
    EXPECT_EQ(GUIManager::OnWindowClosed().Count(), closed + 1) << "still waiting";
    EntityFarmView::CurrentMode(Mode::Normal);
    GameCamera::UpdateRestrictions();
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(GUIManager::OnWindowClosed().Count(), closed);
    EXPECT_EQ(GameCamera::OnUpdateRestrictions.Count(), restrictions);
}

TEST_F(GUIManagerTest, AMapDeselectionLooksAgainAndTheMapIsLetGoWithTheOtherTriggers) {
    // The map is made before anything is queued, so that its event exists when the triggers are
    // taken.
    Map* map = engine::Object::Create("Map")->AddComponent<Map>();
    ASSERT_EQ(Map::instance(), map);
    const size_t before = map->onObjectDeselect.Count();
    EntityFarmView::CurrentMode(Mode::Upgrade);
    GUIManager::CallInQueue(Record("first"));
    GUIManager::CallInQueue(Record("second"));
    EXPECT_EQ(map->onObjectDeselect.Count(), before + 1) << "held once";
    Frames(3);
    EXPECT_TRUE(ran.empty());
    EntityFarmView::CurrentMode(Mode::Normal);
    // The end of the mode leaves both entries waiting; raising this event, with no object, is what
    // starts the look.
    Extensions::Execute(map->onObjectDeselect, nullptr);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(map->onObjectDeselect.Count(), before);
}

TEST_F(GUIManagerTest, AFailingActionIsLoggedAndNeitherStopsTheWalkNorTheQueue) {
    engine::LogCapture log;
    GUIManager::CallInQueue([] { throw std::runtime_error("broken window"); });
    GUIManager::CallInQueue(Record("after"));
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"})) << "in the same walk";
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "A queued window action failed: std::runtime_error: broken window");
    EXPECT_FALSE(GUIManager::IsChecking());

    // A check left marked as running by the failure would keep this entry from being looked at.
    GUIManager::CallInQueue(Record("later"));
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "later"}));
}

TEST_F(GUIManagerTest, ACheckEndedWithItsHostDoesNotKeepTheNextOneFromStarting) {
    engine::Object& host = GUIManager::Instance()->Owner();
    GUIManager::CallInQueue(Record("first"));
    // At 0.02 s the check is still inside its wait when the host is switched off.
    Frames(1);
    host.SetActive(false);
    EXPECT_FALSE(GUIManager::IsChecking()) << "the engine ended it where it waited";
    Frames(5);
    EXPECT_TRUE(ran.empty());
    host.SetActive(true);
    GUIManager::CallInQueue(Record("second"));
    Frames(3);
    // The entry outlived its check: both run, in queue order, within three frames of the second
    // call.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(GUIManagerTest, AnActionQueuedByAnActionWaitsForTheWindowItOpens) {
    auto* window = testsupport::AddWindow<managertest::Plain>("Plain");
    Frames(1);
    GUIManager::CallInQueue([this, window] {
        ran.push_back("opens");
        window->Open();
        GUIManager::CallInQueue(Record("after"));
    });
    // 0.12 s is time for two waits, so "after" is held by the open window and not by the clock.
    Frames(6);
    EXPECT_EQ(ran, (std::vector<std::string>{"opens"}));
    window->Close();
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"opens", "after"}));
}

TEST_F(GUIManagerTest, AnActionThatKeepsQueueingItselfAsksAgainAtEachLookAndNeverHangsTheWalk) {
    int asked = 0;
    // The lambda reaches itself and the counter by reference, so both must stay in scope for as
    // long as frames are stepped.
    std::function<void()> retry = [&] {
        ++asked;
        GUIManager::CallInQueue(retry);
    };
    GUIManager::CallInQueue(retry);
    Frames(3);
    EXPECT_EQ(asked, 2) << "itself, then the copy it queued in the same walk";
    Frames(3);
    EXPECT_EQ(asked, 4) << "twice again at the next look, 0.05 s later";
    // The retry holds a single place however often it has run: one entry of its own plus "other"
    // makes 2.
    GUIManager::CallInQueue(Record("other"));
    EXPECT_EQ(GUIManager::QueuedCount(), 2u);
}

TEST_F(GUIManagerTest, AnActionQueuedByAnActionIsTriedInTheSameWalk) {
    GUIManager::CallInQueue([this] {
        ran.push_back("outer");
        GUIManager::CallInQueue(Record("inner"));
    });
    // Three frames cover one wait. A second wait, begun after the first walk, would not be over
    // yet, so "inner" cannot have needed one.
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
