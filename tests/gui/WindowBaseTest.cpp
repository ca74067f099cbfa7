/*
 * Follows windows through opening and closing, together with the manager that registers them and
 * the background layer that serves them. The test windows write their hooks into a shared journal
 * and the fixture adds the global events, so one ordered list shows the path through vetoes, other
 * windows and handlers. Windows are added, Settle passes the registration frame, and then they are
 * opened and closed. Further tests cover lookups by class, hiding the main interface, sounds,
 * start-up, reward lists and sprite materials. The second fixture adds the layer and reads which
 * of its pieces end up shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestWindows.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/GUIManager.h"
#include "gui/windows/ShowHidePanel.h"
#include "gui/windows/WindowBackground.h"
#include "gui/windows/WindowBase.h"
#include "scripting/tasks/QuestReward.h"
#include "tests/support/ToneFile.h"
#include "tests/support/Windows.h"
#include "visuals/Materials.h"

using namespace windowtest;

// The registered base is what lets a query for RecordingWindow find a WinA or WinB, and the
// registered name is the one that appears in the logged errors.
REGISTER_CLASS(windowtest::RecordingWindow, WindowBase)
REGISTER_CLASS(windowtest::WinA, windowtest::RecordingWindow)
REGISTER_CLASS(windowtest::WinB, windowtest::RecordingWindow)
REGISTER_CLASS(windowtest::WinC, windowtest::RecordingWindow)
REGISTER_CLASS(windowtest::WinD, windowtest::RecordingWindow)

namespace {

class WindowBaseTest : public ::testing::Test {
protected:
    // The journal pointer is static and shared by the test windows, so it is set before a test can
    // add one. The two subscriptions put the global events into the same list, which is how their
    // place among the hooks can be checked.
    WindowBaseTest() {
        RecordingWindow::journal = &journal;
        opened = WindowBase::OnOpened.Subscribe([this](WindowBase* w) { journal.push_back("opened " + w->Name()); });
        closed = WindowBase::OnClosed.Subscribe([this](WindowBase* w) { journal.push_back("closed " + w->Name()); });
    }
    ~WindowBaseTest() override {
        WindowBase::OnOpened.Unsubscribe(opened);
        WindowBase::OnClosed.Unsubscribe(closed);
        // Tests subscribe global vetoes without keeping a token, so the whole list is cleared. A
        // veto left behind would refuse windows in later tests.
        WindowBase::CanOpenGlobal.Clear();
        // The journal is a member destroyed before the runtime, so the static pointer must not
        // lead to it any longer.
        RecordingWindow::journal = nullptr;
    }

    template <class W>
    W* Add(const std::string& name, WindowSettings settings = WindowSettings::Normal) {
        // The settings are assigned after the window has been added, so they have to be in place
        // before the first Open, not before the window wakes.
        W* window = testsupport::AddWindow<W>(name);
        window->settings = settings;
        return window;
    }
    // The registration's frame passes: the windows that did not open hide.
    void Settle() { Frames(1); }
    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }
    std::vector<std::string> Opened() const {
        std::vector<std::string> names;
        // A null entry is listed as "none" instead of being skipped, so a gap in the opened list
        // would fail a comparison.
        for (const auto& w : WindowBase::Opened)
            names.push_back(w ? w->Name() : "none");
        return names;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap also empties the journal, so a check sees just what was written since the
        // previous Take.
        out.swap(journal);
        return out;
    }

    engine::Runtime runtime;
    std::vector<std::string> journal;
    Callback<void(WindowBase*)>::Token opened, closed;
};

TEST_F(WindowBaseTest, OpenAndCloseRunTheirHooksAndEventsInOrder) {
    auto* a = Add<WinA>("A");
    auto* b = Add<WinB>("B");
    Settle();
    // Both vetoes agree here. They are subscribed to show where they are asked in the order.
    a->CanOpen.Subscribe([this] {
        journal.push_back("A veto");
        return true;
    });
    WindowBase::CanOpenGlobal.Subscribe([this](WindowBase* w) {
        journal.push_back("global veto " + w->Name());
        return true;
    });
    a->OnThisOpened().Subscribe([this] { journal.push_back("A this opened"); });
    a->OnThisClosed().Subscribe([this] { journal.push_back("A this closed"); });
    GUIManager::CloseAllWindowsEvent.Subscribe([this] { journal.push_back("close all"); });

    ASSERT_TRUE(b->Open());
    // Opening b writes lines of its own, and dropping them leaves the list below to a's opening
    // alone.
    Take();
    ASSERT_TRUE(a->Open());
    // The vetoes are asked before anything closes, which is why a refusal can leave the other
    // windows as they were. After that b goes through its whole close before a is shown, and a's
    // own event comes before the global one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A TryOpen", "A veto", "global veto A", "close all", "B TryClose",
                                                "B OnAnimatorFinish", "B OnClose hidden", "closed B", "B OnAfterClose",
                                                "A OnOpen shown", "A this opened", "opened A"}));
    EXPECT_EQ(Opened(), std::vector<std::string>{"A"});
    EXPECT_TRUE(a->IsOpened());

    a->Close();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A TryClose", "A OnAnimatorFinish", "A OnClose hidden", "A this closed",
                                                "closed A", "A OnAfterClose"}))
        << "a window without a clip player is hidden before its OnClose";
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(a->isClosing);
    // The handler writes through the fixture, and the fixture's destructor does not clear this
    // event, so the test does it itself.
    GUIManager::CloseAllWindowsEvent.Clear();
}

TEST_F(WindowBaseTest, ARefusedOpenOrCloseChangesAndRaisesNothing) {
    auto* a = Add<WinA>("A");
    auto* b = Add<WinB>("B", WindowSettings::NoCloseallOnOpen);
    Settle();
    ASSERT_TRUE(b->Open());
    Take();
    struct Case {
        const char* why;
        std::function<void()> set, clear;
    };
    // The token lives outside the table because set stores it and clear needs it later; both
    // lambdas reach it by reference.
    Callback<bool()>::Token own;
    const std::vector<Case> cases = {
        {"TryOpen", [&] { a->refuseOpen = true; }, [&] { a->refuseOpen = false; }},
        {"its veto", [&] { own = a->CanOpen.Subscribe([] { return false; }); }, [&] { a->CanOpen.Unsubscribe(own); }},
        {"the global veto", [] { WindowBase::CanOpenGlobal.Subscribe([](WindowBase*) { return false; }); },
         [] { WindowBase::CanOpenGlobal.Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.set();
        EXPECT_FALSE(a->Open());
        EXPECT_FALSE(a->CanBeOpened(true, true));
        EXPECT_EQ(Opened(), std::vector<std::string>{"B"}) << "the other window stays";
        EXPECT_FALSE(a->Owner().ActiveSelf());
        // The one line allowed is a's own TryOpen. A "close all" or a "B TryClose" would mean that
        // the refusal came after the others had begun to close.
        for (const std::string& line : Take())
            EXPECT_TRUE(line == "A TryOpen") << line;
        c.clear();
    }

    EXPECT_FALSE(b->Open()) << "already open";
    EXPECT_TRUE(b->CanBeOpened(true, true)) << "the open state is not asked";
    EXPECT_TRUE(Take().size() <= 1u);

    b->refuseClose = true;
    b->Close();
    // TryClose is asked first, and its refusal ends the close there: no OnClose, no event, and the
    // window stays in the opened list.
    EXPECT_EQ(Take(), std::vector<std::string>{"B TryClose"});
    EXPECT_TRUE(b->IsOpened());
    EXPECT_TRUE(b->Owner().ActiveSelf());
    b->Close(true);
    EXPECT_FALSE(b->IsOpened()) << "forced passes over TryClose";
}

// With a clip player a close has two halves. The call takes the window out of the opened list and
// starts Hide; the object is deactivated at the clip's end, some frames later. isClosing covers
// the time in between, when the window is no longer opened but still active.
TEST_F(WindowBaseTest, TheHideClipKeepsTheWindowShownUntilItsEnd) {
    auto* a = Add<WinA>("A");
    GiveClips(*a);
    Settle();
    ASSERT_TRUE(a->Open());
    EXPECT_TRUE(a->animator->IsPlaying("Show"));
    Frames(5);
    a->Close();
    EXPECT_TRUE(a->animator->IsPlaying("Hide")) << "a close during Show starts Hide";
    EXPECT_TRUE(a->isClosing);
    EXPECT_FALSE(a->IsOpened());
    EXPECT_TRUE(a->Owner().ActiveSelf());
    // Drops what the call itself wrote, so the line checked at the end comes from the end of the
    // clip.
    Take();
    // 60 frames of 0.02 s are 1.2 s, enough for Hide to run out.
    Frames(60);
    EXPECT_FALSE(a->Owner().ActiveSelf()) << "Hide's end event hid it";
    EXPECT_FALSE(a->isClosing);
    EXPECT_EQ(Take(), std::vector<std::string>{"A OnAnimatorFinish"});
}

// Open clears isClosing, and without that flag the finish of a hide has nothing to do. This keeps
// an end that comes late from the interrupted clip from hiding a window that is open again.
TEST_F(WindowBaseTest, ReopeningDuringHideMakesItsLateEndDoNothing) {
    auto* a = Add<WinA>("A");
    GiveClips(*a);
    Settle();
    a->Open();
    a->Close();
    // Ten frames are 0.2 s, so Hide has started but not ended when the window is opened again.
    Frames(10);
    ASSERT_TRUE(a->Open());
    EXPECT_FALSE(a->isClosing);
    EXPECT_TRUE(a->animator->IsPlaying("Show"));
    Take();
    Frames(60);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_TRUE(a->IsOpened());
    // Calls the finish directly, so the check does not depend on whether the interrupted clip
    // delivers its end.
    a->AnimatorFinish();
    EXPECT_TRUE(a->Owner().ActiveSelf()) << "a finish without a close does nothing";
    EXPECT_TRUE(Take().empty());
}

// The first close has already run the hooks and events, so the second merely cuts the clip short.
// It does not go through the finish that clears isClosing, so a hidden window keeps the flag until
// Open resets it.
TEST_F(WindowBaseTest, ASecondCloseDuringHideHidesAtOnceAndStaysClosing) {
    auto* a = Add<WinA>("A");
    GiveClips(*a);
    Settle();
    a->Open();
    a->Close();
    Take();
    a->Close();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_TRUE(a->isClosing) << "until the next open";
    EXPECT_TRUE(Take().empty()) << "no hooks, no events, no AnimatorFinish";
    a->Open();
    EXPECT_FALSE(a->isClosing);
}

TEST_F(WindowBaseTest, CloseNowHidesWithinTheCall) {
    auto* a = Add<WinA>("A");
    GiveClips(*a);
    Settle();
    a->Open();
    Take();
    a->CloseNow();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(a->isClosing);
    // OnClose still finds the window shown here, and the finish that hides it comes last. A window
    // without clips does it the other way round: finish and hide first, then OnClose.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A TryClose", "A OnClose shown", "closed A", "A OnAfterClose",
                                                "A OnAnimatorFinish"}));
}

TEST_F(WindowBaseTest, ANoCloseallWindowOpensOverTheOthers) {
    auto* a = Add<WinA>("A");
    auto* b = Add<WinB>("B", WindowSettings::NoCloseallOnOpen);
    Settle();
    // The Normal window has to go first. Opened second, it would close b, and the list could not
    // hold both.
    a->Open();
    b->Open();
    EXPECT_EQ(Opened(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(a->Owner().ActiveSelf());
}

TEST_F(WindowBaseTest, CloseAllLeavesManualWindowsUnlessForcedAndForcedStillAsksTryClose) {
    auto* a = Add<WinA>("A");
    auto* manual = Add<WinB>("Manual", WindowSettings::ManualCloseOnly | WindowSettings::NoCloseallOnOpen);
    auto* stubborn = Add<WinC>("Stubborn", WindowSettings::NoCloseallOnOpen);
    Settle();
    a->Open();
    manual->Open();
    stubborn->Open();
    // Set after the three openings, so it plays no part until the two close-all calls.
    stubborn->refuseClose = true;
    GUIManager::CloseAllWindows(false);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"Manual", "Stubborn"}));
    // Forcing means different things in the two calls. Here it takes in the windows marked
    // ManualCloseOnly but still respects a refused TryClose, while Close(true) on a single window
    // passes over TryClose as well.
    GUIManager::CloseAllWindows(true);
    EXPECT_EQ(Opened(), std::vector<std::string>{"Stubborn"});
}

TEST_F(WindowBaseTest, CloseAllToleratesHandlersThatCloseOtherWindows) {
    auto* a = Add<WinA>("A");
    auto* b = Add<WinB>("B", WindowSettings::NoCloseallOnOpen);
    auto* c = Add<WinC>("C", WindowSettings::NoCloseallOnOpen);
    Settle();
    a->Open();
    b->Open();
    c->Open();
    // This handler takes b out of the opened list while the close-all is still working through it.
    // A loop holding iterators into that list would break, and b must be tolerated whether its own
    // turn comes before or after.
    c->OnThisClosed().Subscribe([&] { b->Close(); });
    GUIManager::CloseAllWindows(false);
    EXPECT_TRUE(Opened().empty());
}

TEST_F(WindowBaseTest, EveryWindowIsActiveForExactlyTheFirstFrameAndOneOpenedThenStays) {
    engine::Object* gui = engine::Object::Create("GUI");
    // Components added under an inactive object do not wake yet, so the manager finds its windows
    // in place when the object is switched on below.
    gui->SetActive(false);
    auto* manager = gui->AddComponent<GUIManager>();
    engine::Object* a = engine::Object::Create("A", gui);
    // A is inactive itself, not just through its parent, so switching on GUI does not activate it.
    // The manager has to do that, or A would miss its waking.
    a->SetActive(false);
    auto* winA = a->AddComponent<WinA>();
    auto* winB = engine::Object::Create("B", gui)->AddComponent<WinB>();
    gui->SetActive(true);
    EXPECT_EQ(GUIManager::Instance(), manager);
    EXPECT_TRUE(GUIManager::IsInitializing());
    EXPECT_TRUE(a->ActiveSelf()) << "an inactive window is woken too";
    EXPECT_TRUE(winA->IsAwake());
    EXPECT_TRUE(winB->Owner().ActiveSelf());
    EXPECT_EQ(GUIManager::GetWindow<WinA>(), winA);
    // B opens while the manager is still initialising. The frame that follows hides the windows
    // that are not open, so A goes and B stays.
    winB->Open();
    Frames(1);
    EXPECT_FALSE(GUIManager::IsInitializing());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(winB->Owner().ActiveSelf()) << "opened in its first frame, it stays";
    EXPECT_EQ(GUIManager::GetWindows<RecordingWindow>(), (std::vector<RecordingWindow*>{winA, winB}));
}

TEST_F(WindowBaseTest, ASecondWindowOfAClassIsLoggedAndLeftOutWhileTheRestRegister) {
    engine::Object* gui = engine::Object::Create("GUI");
    gui->SetActive(false);
    gui->AddComponent<GUIManager>();
    auto* first = engine::Object::Create("First", gui)->AddComponent<WinA>();
    auto* twin = engine::Object::Create("Twin", gui)->AddComponent<WinA>();
    auto* later = engine::Object::Create("Later", gui)->AddComponent<WinB>();
    // Registration runs inside SetActive(true), so the capture has to start before it.
    engine::LogCapture log;
    gui->SetActive(true);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"two windows of class windowtest::WinA: 'First' and 'Twin'; "
                                                     "the second stays unregistered"});
    // No frame has passed yet: the twin is hidden during registration, while registered windows
    // stay active for their first frame.
    EXPECT_FALSE(twin->Owner().ActiveSelf());
    EXPECT_EQ(GUIManager::GetWindow<WinA>(), first);
    Frames(1);
    EXPECT_FALSE(GUIManager::IsInitializing());
    EXPECT_TRUE(later->Open());
    EXPECT_EQ(GUIManager::GetWindows<WinA>(), std::vector<WinA*>{first});
}

TEST_F(WindowBaseTest, ACloseByAnyOpenPopupClosesForANormalWindowButNotForASecondaryOne) {
    auto* popup = Add<WinA>("Popup", WindowSettings::Popup | WindowSettings::CloseByAnyOpen);
    auto* secondary = Add<WinB>("Secondary", WindowSettings::Secondary | WindowSettings::NoCloseallOnOpen);
    // NoCloseallOnOpen keeps the usual close-all out of this test, so when the popup closes it is
    // because of CloseByAnyOpen.
    auto* normal = Add<WinC>("Normal", WindowSettings::NoCloseallOnOpen);
    Settle();
    popup->Open();
    secondary->Open();
    EXPECT_TRUE(popup->IsOpened());
    normal->Open();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(Opened(), (std::vector<std::string>{"Secondary", "Normal"}));
    normal->Close();
    secondary->Close();
    // The popup was closed by the first opening of this window and has to be gone from the
    // listeners by the second.
    normal->Open();
    EXPECT_EQ(Opened(), std::vector<std::string>{"Normal"}) << "a closed popup no longer listens";
}

TEST_F(WindowBaseTest, TheBusyTestLeavesOutSecondaryWindowsAndPopupsWhenAsked) {
    struct Case {
        WindowSettings settings;
        bool busy, busyIgnoringPopups;
    };
    // The third column is the telling one: any one of ManualCloseOnly, NoCloseallOnOpen or
    // HideDarkBack is enough for a window to be passed over as a popup, although the full Popup
    // setting has all three. A Secondary window does not count in either case.
    const std::vector<Case> cases = {
        {WindowSettings::Normal, true, true},
        {WindowSettings::ManualCloseOnly, true, false},
        {WindowSettings::NoCloseallOnOpen, true, false},
        {WindowSettings::HideDarkBack, true, false},
        {WindowSettings::UseTransparentBack, true, true},
        {WindowSettings::Secondary, false, false},
    };
    auto* a = Add<WinA>("A");
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.settings));
        a->settings = c.settings;
        a->Open();
        EXPECT_EQ(GUIManager::AnyWindowsOpened(false, false, false), c.busy);
        EXPECT_EQ(GUIManager::AnyWindowsOpened(true, false, false), c.busyIgnoringPopups);
        // The next row changes the settings of the same window, so it must be closed first.
        a->Close(true);
    }
    EXPECT_FALSE(GUIManager::AnyWindowsOpened());
}

TEST_F(WindowBaseTest, QueriesFindOpenWindowsByClassInOpeningOrder) {
    auto* a = Add<WinA>("A", WindowSettings::NoCloseallOnOpen);
    auto* b = Add<WinB>("B", WindowSettings::NoCloseallOnOpen);
    Settle();
    const engine::ClassRegistry& classes = engine::ClassRegistry::Global();
    const engine::ClassInfo* typeA = classes.ClassOf<WinA>();
    const engine::ClassInfo* typeB = classes.ClassOf<WinB>();
    const engine::ClassInfo* base = classes.ClassOf<RecordingWindow>();
    const std::vector<const engine::ClassInfo*> both = {typeA, typeB};
    const std::vector<const engine::ClassInfo*> none;
    // The first argument chooses between any class of the list (true) and all of them (false). An
    // empty list answers true either way, even with no window open, so a caller must not read that
    // as "something is open".
    EXPECT_TRUE(GUIManager::IsWindowOpened(false, none)) << "an empty list answers true";
    EXPECT_TRUE(GUIManager::IsWindowOpened(true, none));
    EXPECT_FALSE(GUIManager::IsWindowOpened(true, both));
    a->Open();
    // With a alone open, one of the two classes is enough for true, while false needs b as well.
    EXPECT_TRUE(GUIManager::IsWindowOpened(true, both));
    EXPECT_FALSE(GUIManager::IsWindowOpened(false, both));
    EXPECT_TRUE(GUIManager::IsWindowOpened(base));
    EXPECT_FALSE(GUIManager::IsWindowOpened(typeB));
    EXPECT_TRUE(GUIManager::IsWindowOpened<RecordingWindow>());
    b->Open();
    EXPECT_TRUE(GUIManager::IsWindowOpened(false, both));
    const std::vector<const engine::ClassInfo*> byBase = {base, typeA};
    // The first class of the list with an open window decides, and among its windows the latest
    // opened wins. The base class fits both a and b, so the answer is b; with typeA first it is a,
    // although b was opened later.
    EXPECT_EQ(GUIManager::GetOpened(byBase), b) << "the most recently opened instance of the first class";
    const std::vector<const engine::ClassInfo*> byA = {typeA, typeB};
    EXPECT_EQ(GUIManager::GetOpened(byA), a);
    EXPECT_EQ(GUIManager::GetOpened<WinB>(), b);
    EXPECT_EQ(GUIManager::GetWindow(typeA), a);
    EXPECT_EQ(GUIManager::GetWindow(base), nullptr) << "only the exact class";
    // Unlike GetWindow, this takes derived classes too, so the base finds both windows.
    EXPECT_EQ(GUIManager::GetWindows(base), (std::vector<WindowBase*>{a, b}));
    GUIManager::CloseWindow<WinB>();
    EXPECT_EQ(GUIManager::GetOpened<WinB>(), nullptr);
}

TEST_F(WindowBaseTest, TheStaticFormsNameAMissingClassAndDoNothing) {
    auto* a = Add<WinA>("A");
    Settle();
    // WinD is a registered class, but no window of it was added. That is the case these calls have
    // to report without failing.
    engine::LogCapture log;
    EXPECT_EQ(WindowBase::Open<WinD>(), nullptr);
    EXPECT_EQ(WindowBase::Open<WinD>(nullptr), nullptr);
    WindowBase::Close<WinD>();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Open: no window of class windowtest::WinD is registered",
                                                      "Open: no window of class windowtest::WinD is registered",
                                                      "Close: no window of class windowtest::WinD is registered"}));
    EXPECT_EQ(GUIManager::OpenWindow<WinD>(), nullptr);
    EXPECT_EQ(WindowBase::Open<WinA>(), a);
    EXPECT_TRUE(a->IsOpened());
    WindowBase::Close<WinA>();
    EXPECT_FALSE(a->IsOpened());
}

TEST_F(WindowBaseTest, HidingTheMainInterfaceCountsItsOwners) {
    std::vector<std::string> events;
    GUIManager::OnUIVisibilityChanged.Subscribe(
        [&](bool visible) { events.push_back(visible ? "visible" : "hidden"); });
    GUIManager::OnUIPartsUpdated.Subscribe([&](bool shown, const std::vector<std::string>& parts) {
        events.push_back(std::string(shown ? "parts shown " : "parts hidden ") + std::to_string(parts.size()));
    });
    engine::Object* x = engine::Object::Create("X");
    const std::vector<std::string> remain = {"Coins"};
    // The hiding is kept per owner, so the repeated call by x does not add a second claim and one
    // release is enough to show the interface again. The visibility event is raised on a real
    // change only, the parts event on each of the three calls. The list remain has one name, and
    // the release without a list gives 0 parts.
    GUIManager::SetUIHidden(true, x, &remain);
    GUIManager::SetUIHidden(true, x, &remain);
    EXPECT_TRUE(GUIManager::IsUIHidden());
    GUIManager::SetUIHidden(false, x);
    EXPECT_FALSE(GUIManager::IsUIHidden());
    EXPECT_EQ(events,
              (std::vector<std::string>{"hidden", "parts hidden 1", "parts hidden 1", "visible", "parts shown 0"}));

    events.clear();
    auto* hider = Add<WinA>("Hider", WindowSettings::HideMainUI);
    hider->remainingUIParts = {"Gems", "Coins"};
    Settle();
    hider->Open();
    EXPECT_TRUE(GUIManager::IsUIHidden());
    // The reset drops the claim of a window that is still open. It raises the visibility event but
    // no parts event, so "visible" is the last entry.
    GUIManager::ResetGUIVisibility();
    EXPECT_FALSE(GUIManager::IsUIHidden());
    EXPECT_EQ(events, (std::vector<std::string>{"hidden", "parts hidden 2", "visible"}));
    // Both handlers refer to the local events list and the callbacks are static, so they must go
    // before the test returns.
    GUIManager::OnUIVisibilityChanged.Clear();
    GUIManager::OnUIPartsUpdated.Clear();
}

TEST_F(WindowBaseTest, OpenAndCloseSoundsPlayByName) {
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    audio.AddCategory("SFX");
    audio.AddItem("SFX", {"window_open", engine::AudioClip::Load(testsupport::WriteTone("window_open", 0.1f))});
    audio.AddItem("SFX", {"window_close", engine::AudioClip::Load(testsupport::WriteTone("window_close", 0.1f))});
    // The record may already hold sounds, and the comparison below covers the whole of it.
    audio.ClearRecord();
    auto* a = Add<WinA>("A");
    a->OpenSound = "window_open";
    a->CloseSound = "window_close";
    // Quiet has no sound names, so its open and close must add nothing to the record.
    auto* quiet = Add<WinB>("Quiet");
    Settle();
    a->Open();
    a->Close();
    quiet->Open();
    quiet->Close();
    std::vector<std::string> played;
    for (const auto& record : audio.Played())
        played.push_back(record.item);
    EXPECT_EQ(played, (std::vector<std::string>{"window_open", "window_close"}));
    audio.RemoveCategory("SFX");
}

TEST_F(WindowBaseTest, StartUpHidesTheCanvasForATenthOfASecondAndASecondManagerDoesNothing) {
    int sizeEvents = 0;
    GUIManager::OnDimentionChangeGlobal.Subscribe([&] { ++sizeEvents; });
    engine::Object* gui = engine::Object::Create("GUI");
    gui->SetActive(false);
    auto* canvas = gui->AddComponent<engine::Canvas>();
    auto* manager = gui->AddComponent<GUIManager>();
    gui->SetActive(true);
    EXPECT_EQ(GUIManager::Canvas(), canvas);
    EXPECT_FALSE(canvas->Enabled());
    auto* second = engine::Object::Create("Second GUI")->AddComponent<GUIManager>();
    EXPECT_EQ(GUIManager::Instance(), manager);
    // Four frames of 0.02 s come to 0.08 s, just short of the tenth of a second for which the
    // canvas stays disabled.
    Frames(4);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(sizeEvents, 0);
    // Two longer frames bring the total to 0.18 s, well past the end of start-up.
    Frames(2, 0.05f);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_GE(sizeEvents, 1) << "raised after start-up (and by the canvas taking its first size)";
    // The second manager did not become the instance, so its destruction must not clear the
    // instance either.
    engine::DestroyNow(&second->Owner());
    EXPECT_EQ(GUIManager::Instance(), manager);
    // The handler counts into a local variable, so it may not outlive the test.
    GUIManager::OnDimentionChangeGlobal.Clear();
}

TEST_F(WindowBaseTest, ARewardListShowsOneEntryPerRewardUnlessItIsHidden) {
    std::vector<engine::Text*> labels;
    std::vector<engine::UIImage*> icons;
    for (int i = 0; i < 3; ++i) {
        labels.push_back(engine::Object::Create("Label")->AddComponent<engine::Text>());
        icons.push_back(engine::Object::Create("Icon")->AddComponent<engine::UIImage>());
    }
    // Two rewards for three entries cover the three cases: one shown, one hidden, and one entry
    // with no reward.
    const std::vector<QuestReward> rewards = {{-1, 25, QuestRewardVisibility::Normal},
                                              {-1, 3, QuestRewardVisibility::Hidden}};
    engine::LogCapture log;
    // Reward i goes to label i and icon i. A hidden reward leaves its place empty instead of
    // letting later ones move up, and entries past the last reward are switched off too.
    GUIManager::SetupRewardList(labels, icons, rewards);
    EXPECT_TRUE(log.Errors().empty()) << "an item without a picture shows none";
    EXPECT_TRUE(labels[0]->Owner().ActiveSelf());
    EXPECT_EQ(labels[0]->GetText(), "25");
    EXPECT_TRUE(icons[0]->Owner().ActiveSelf());
    EXPECT_FALSE(labels[1]->Owner().ActiveSelf()) << "a hidden reward";
    EXPECT_FALSE(icons[1]->Owner().ActiveSelf());
    EXPECT_FALSE(labels[2]->Owner().ActiveSelf()) << "past the rewards";
    EXPECT_FALSE(icons[2]->Owner().ActiveSelf());
}

TEST_F(WindowBaseTest, ASpriteModeSwapsEachImagesMaterialForItsVariant) {
    auto ui = std::make_shared<engine::Material>("ui");
    auto flash = std::make_shared<engine::Material>("ui_additive");
    auto* materials = engine::Object::Create("Materials")->AddComponent<Materials>();
    // One swap group holds the variants of a material in mode order, first for Normal, then for
    // Additive. ui is therefore found again from flash on the way back.
    materials->swaps.push_back({{ui, flash}});
    auto* image = engine::Object::Create("Image")->AddComponent<engine::UIImage>();
    image->SetMaterial(ui);
    // The null entry has to be skipped, as a list may have unassigned places.
    engine::UIImage* const images[] = {image, nullptr};
    GUIManager::ToggleSpriteMode(images, SpriteMode::Additive);
    EXPECT_EQ(image->OwnMaterial(), flash);
    GUIManager::ToggleSpriteMode(images, SpriteMode::Normal);
    EXPECT_EQ(image->OwnMaterial(), ui);
    GUIManager::ToggleSpriteMode({}, SpriteMode::Additive);
    engine::DestroyNow(&materials->Owner());
}

TEST(WindowSettingsTest, ContentNamesTheBitsAndTheHelperTestsEach) {
    EXPECT_EQ(ReadEnumName(std::type_identity<WindowSettings>{}, "HideDarkBack|UseVignetteBack"), 36);
    EXPECT_EQ(ReadEnumName(std::type_identity<WindowSettings>{}, "Popup | CloseByAnyOpen"), 519);
    EXPECT_EQ(ReadEnumName(std::type_identity<WindowSettings>{}, "Normal"), 0);
    // One unknown name makes the whole text invalid; the known part is not returned on its own.
    EXPECT_EQ(ReadEnumName(std::type_identity<WindowSettings>{}, "Popup|Sometimes"), std::nullopt);
    const WindowSettings popup = WindowSettings::Popup;
    // Popup is a combination, so three of the single tests answer true for it. Code that asks for
    // one of these bits therefore treats popups as having it.
    EXPECT_TRUE(_WindowssHelper::IsManualCloseOnly(popup));
    EXPECT_TRUE(_WindowssHelper::IsNoCloseallOnOpen(popup));
    EXPECT_TRUE(_WindowssHelper::IsHideDarkBack(popup));
    EXPECT_FALSE(_WindowssHelper::IsTransparentBack(popup));
    EXPECT_TRUE(_WindowssHelper::IsTransparentBack(WindowSettings::UseTransparentBack));
    EXPECT_TRUE(_WindowssHelper::IsVignetteBack(WindowSettings::UseVignetteBack));
    EXPECT_TRUE(_WindowssHelper::IsHideMainUI(WindowSettings::HideMainUI));
    EXPECT_TRUE(_WindowssHelper::IsCloseByAnyOpen(WindowSettings::CloseByAnyOpen));
    EXPECT_FALSE(_WindowssHelper::IsCloseByAnyOpen(WindowSettings::Secondary | WindowSettings::AllowDrag));
}

// The background layer as the interface has it, under the manager beside the windows.
class WindowBackgroundChoiceTest : public WindowBaseTest {
protected:
    // The base constructor has already run, so the journal is set. The layer is made before the
    // test windows and starts ahead of them among the manager's children.
    WindowBackgroundChoiceTest() {
        engine::Object* layer = engine::Object::Create("Background", &testsupport::WindowManager().Owner());
        layer->AddComponent<engine::RectTransform>();
        solid = Panel("Solid", layer);
        vignette = Panel("Vignette", layer);
        engine::Object* catcher = engine::Object::Create("Click", layer);
        catcher->AddComponent<engine::RectTransform>();
        click = catcher->AddComponent<engine::ClickArea>();
        click->SetEnabled(false);
        background = layer->AddComponent<WindowBackground>();
        background->solidBackground = solid;
        background->vignetteBackground = vignette;
        background->clickArea = click;
        // At 100 units a second a frame of 0.02 s can move the alpha by 2, more than the 0.5 of
        // these panels, so a fade ends within one frame.
        background->speed = 100.0f;
    }
    static ShowHidePanel* Panel(const std::string& name, engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::RectTransform>();
        auto* image = o->AddComponent<engine::UIImage>();
        image->SetAlpha(0.5f);
        // Set before the ShowHidePanel is added, so that it finds a hidden image and takes 0.5 as
        // its shown alpha.
        image->SetEnabled(false);
        return o->AddComponent<ShowHidePanel>();
    }
    // Solid, vignette and catcher as they stand once the fades are done.
    std::vector<bool> Layers() {
        // Three frames let the fades finish, since an image stays enabled while its hide is still
        // running.
        Frames(3);
        return {solid->Image->Enabled(), vignette->Image->Enabled(), click->Enabled()};
    }
    int LayerIndex() const { return background->Owner().SiblingIndex(); }

    ShowHidePanel* solid = nullptr;
    ShowHidePanel* vignette = nullptr;
    engine::ClickArea* click = nullptr;
    WindowBackground* background = nullptr;
};

TEST_F(WindowBackgroundChoiceTest, TheWindowsWishesAreJoinedUnderTheLowestKeptWindow) {
    // The four windows carry NoCloseallOnOpen so that several can be open together. They are added
    // as Plain, Vignetted, Clear, Glass, and this sibling order, not the opening order, decides
    // where the layer goes.
    auto* plain = Add<WinA>("Plain", WindowSettings::NoCloseallOnOpen);
    auto* vignetted = Add<WinB>(
        "Vignetted", WindowSettings::HideDarkBack | WindowSettings::UseVignetteBack | WindowSettings::NoCloseallOnOpen);
    auto* clear = Add<WinC>("Clear", WindowSettings::HideDarkBack | WindowSettings::NoCloseallOnOpen);
    auto* glass = Add<WinD>("Glass", WindowSettings::UseTransparentBack | WindowSettings::NoCloseallOnOpen);
    Settle();

    clear->Open();
    EXPECT_EQ(Layers(), (std::vector<bool>{false, false, false})) << "a window without a dim back hides it";
    clear->Close();
    glass->Open();
    EXPECT_EQ(Layers(), (std::vector<bool>{false, false, true})) << "a transparent back only catches clicks";
    EXPECT_EQ(LayerIndex() + 1, glass->Owner().SiblingIndex());
    glass->Close();

    vignetted->Open();
    plain->Open();
    // The wishes are joined bit by bit: Vignetted alone gives the vignette and no catcher, as seen
    // after plain closes, so the solid panel and the catcher come from Plain.
    EXPECT_EQ(Layers(), (std::vector<bool>{true, true, true})) << "solid, vignette and clickable";
    EXPECT_EQ(LayerIndex() + 1, plain->Owner().SiblingIndex()) << "below the one earlier among its siblings";
    plain->Close();
    EXPECT_EQ(Layers(), (std::vector<bool>{false, true, false}));
    // With Plain closed, the layer has to move up again to just below the remaining window.
    EXPECT_EQ(LayerIndex() + 1, vignetted->Owner().SiblingIndex());
    vignetted->Close();
    EXPECT_EQ(Layers(), (std::vector<bool>{false, false, false}));
}

// This window has no HideDarkBack, so if it counted it would bring up the solid panel and the
// catcher as Plain does above. The Secondary setting alone keeps the layer hidden.
TEST_F(WindowBackgroundChoiceTest, ASecondaryWindowNeverCounts) {
    auto* secondary = Add<WinA>("Secondary", WindowSettings::Secondary);
    Settle();
    secondary->Open();
    EXPECT_EQ(Layers(), (std::vector<bool>{false, false, false}));
}

}  // namespace
