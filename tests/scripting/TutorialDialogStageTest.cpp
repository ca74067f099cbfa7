/*
 * Runs tutorial scripts through their dialog, close and cloud stages and checks what is on screen,
 * which stage is current and which camera permission the dialog holds. A line at a corner or edge
 * goes to the tutorial window and an OverHead line goes to a bubble; pressing Next or closing the
 * bubble carries a waiting script forward. The tests append stages in playing order, run the
 * script and compare its current stage with the one expected. A pause placed after the stage under
 * test is where the script comes to rest, so reaching it proves that the stage completed. Stage
 * changes are checked at once, while most checks that a window or bubble has gone come after some
 * frames have run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TutorialWindowFixture.h"
#include "engine/core/Runtime.h"
#include "gui/Bubbles.h"
#include "gui/markers/BubbleNode.h"
#include "screens/loading/UILoading.h"
#include "screens/settings/UISettingsInterface.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialPrefab.h"
#include "scripting/tutorial/TutorialStageShowCloud.h"

namespace {

class TutorialDialogStageTest : public TutorialWindowFixture {
protected:
    static std::string Text(const std::string& key) { return StringLocale(key).Text().value_or(""); }
    // The table is searched by the identity of the object behind each key, so two dialogs with the
    // same text still count as different owners.
    static bool Permitted(const engine::Trackable* owner) {
        const auto& table = GameCamera::MapPermissions;
        return std::any_of(table.begin(), table.end(), [owner](const auto& entry) { return entry.first.Get() == owner; });
    }
    // The result points into the live table and is null when the owner has no entry. Read it
    // before the dialog ends, because the end of the stage removes the entry.
    static const GameCamera::Permissions* PermissionOf(const engine::Trackable* owner) {
        for (const auto& [who, permission] : GameCamera::MapPermissions) {
            if (who.Get() == owner) return &permission;
        }
        return nullptr;
    }
};

// The town as a fresh profile first sees it.
class FirstStepsTest : public TutorialWindowFixture {
protected:
    FirstStepsTest() : TutorialWindowFixture(false) {}
};

TEST_F(FirstStepsTest, AFreshProfileBeginsFirstStepsWithTheWelcomeInTheWindowCorner) {
    Tutorial* first = FirstSteps();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_EQ(Said(), StringLocale("tutorial_welcome").Text().value_or(""));
    EXPECT_FALSE(Said().empty());
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(UITutorialInterface::instance->position, Position::BottomLeft);

    // Next: the mayor speaks in a bubble over his own building, found by his template.
    UITutorialInterface::NextButton()->Press();
    // No frame runs between the press and this check, so the bubble must open within the press
    // itself. The window is checked three frames later.
    BubbleDialog* bubble = OnlyBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Text->GetText(), StringLocale("tutorial_mayor_hello").Text().value_or(""));
    EXPECT_NE(Bubbles::Get(Mayor()->BubbleNode(), "dlg"), nullptr);
    Frames(3);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    // Its next ends the speech; the close stage takes the bubble and the tutorial ends.
    bubble->Close();
    Frames(20);
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(TutorialDialogStageTest, AutonameAndCostFollowTheFlags) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_welcome", Position::TopLeft);
    EXPECT_EQ(dialog->Autoname(), "Dialog: tutorial_welcome");
    // The cost is 1 while the dialog both shows its button and waits. Either flag alone brings it
    // to 0, which is why HideNextButton is reset before DoNotWait is tried.
    EXPECT_EQ(dialog->GetCost(), 1);
    dialog->HideNextButton = true;
    EXPECT_EQ(dialog->GetCost(), 0);
    dialog->HideNextButton = false;
    dialog->DoNotWait = true;
    EXPECT_EQ(dialog->GetCost(), 0);
    dialog->Text = StringLocale("");
    EXPECT_EQ(dialog->Autoname(), "Dialog");
    EXPECT_EQ(Add<TutorialStageDialogClose>(script, "C")->Autoname(), "DialogClose");
    EXPECT_EQ(Add<TutorialStageShowCloud>(script, "S")->Autoname(), "ShowCloud");
}

TEST_F(TutorialDialogStageTest, ACornerDialogWaitsForNextAndItsEndWithdrawsThePermission) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_welcome", Position::BottomRight);
    // The pause gives the script somewhere to go. With the dialog as the last stage, Next would
    // end the whole tutorial instead of moving it on.
    Add<TutorialActionPause>(script, "P");
    Run(script);
    EXPECT_EQ(script->currentStage(), dialog);
    EXPECT_TRUE(NextShown());
    const GameCamera::Permissions* permission = PermissionOf(dialog);
    ASSERT_NE(permission, nullptr);
    EXPECT_EQ(permission->Perm, GameCamera::Restrictions::None);
    // Asserted before the list is dereferenced below. The list holds one entry, the window's own
    // object, so the line's window stays usable while the dialog waits.
    ASSERT_TRUE(permission->AllowedUI);
    ASSERT_EQ(permission->AllowedUI->size(), 1u);
    EXPECT_EQ(permission->AllowedUI->front().Get(), &window->Owner());
    UITutorialInterface::NextButton()->Press();
    EXPECT_NE(script->currentStage(), dialog);
    EXPECT_FALSE(Permitted(dialog));
}

// With DoNotWait the stage completes inside Run and its permission is gone by then, yet the line
// stays on screen. From there a tap on the map is enough to close it.
TEST_F(TutorialDialogStageTest, ACornerDialogThatDoesNotWaitHasNoNextButtonCompletesAndAMapTapCloses) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_welcome", Position::TopRight);
    dialog->DoNotWait = true;
    auto* pause = Add<TutorialActionPause>(script, "P");
    Run(script);
    EXPECT_EQ(script->currentStage(), pause);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(Permitted(dialog));
    // These frames show that the line does not vanish by itself, so the closing further down is
    // the work of the tap.
    Frames(3);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    TapMap();
    Frames(3);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
}

// A hidden button also lets the script move on at once, but unlike a DoNotWait line this one
// ignores the map tap and stays for the close stage.
TEST_F(TutorialDialogStageTest, AHiddenButtonDialogCompletesAndItsLineStaysUntilACloseStage) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_welcome", Position::Bottom);
    dialog->HideNextButton = true;
    auto* wait = Add<TutorialActionPause>(script, "P");
    auto* close = Add<TutorialStageDialogClose>(script, "C");
    // Keeps the tutorial playing after the close stage, so that the window closes because of that
    // stage and not because the script ended.
    Add<TutorialActionPause>(script, "End");
    Run(script);
    EXPECT_EQ(script->currentStage(), wait);
    EXPECT_FALSE(NextShown());
    TapMap();
    Frames(10);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_EQ(Said(), StringLocale("tutorial_welcome").Text().value_or(""));
    // Jumps straight to the close stage, as the pause in front of it would otherwise hold the
    // script.
    script->StateChange(close);
    Frames(3);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
}

TEST_F(TutorialDialogStageTest, OverHeadWithAWindowOpenSpeaksAtTheTopLeftNowAndInALaterRun) {
    ASSERT_NE(WindowBase::Open<UISettingsInterface>(), nullptr);
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_mayor_hello", Position::OverHead);
    dialog->SpeakerObject = Mayor()->GetEntityData()->prefab;
    Run(script);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    // The stage overwrites its own Position, from OverHead to TopLeft, when another window is
    // open. The change outlasts the run, which is why the second run below uses the window
    // although the settings are closed by then.
    EXPECT_EQ(dialog->Position, Position::TopLeft);
    EXPECT_EQ(window->position, Position::TopLeft);
    UITutorialInterface::NextButton()->Press();
    // The dialog is the single stage here, so Next ends the script and Run can start it afresh.
    EXPECT_FALSE(script->IsPlaying());
    Frames(3);

    // The other window has gone; the stage keeps to the window.
    WindowBase::Close<UISettingsInterface>();
    Frames(30);
    Run(script);
    EXPECT_TRUE(UITutorialInterface::IsOpen());
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    EXPECT_EQ(Said(), Text("tutorial_mayor_hello"));
}

TEST_F(TutorialDialogStageTest, OverHeadSpeaksInABubbleOverTheSpeakerAndAllowsOnlyTheBubble) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_mayor_hello", Position::OverHead);
    dialog->SpeakerObject = Mayor()->GetEntityData()->prefab;
    auto* pause = Add<TutorialActionPause>(script, "P");
    Run(script);
    BubbleDialog* bubble = OnlyBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->OwnerTutorial(), script);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
    const GameCamera::Permissions* permission = PermissionOf(dialog);
    ASSERT_NE(permission, nullptr);
    // AllowedObjects stays unset, and the one interface entry is the bubble's own object, not the
    // window's.
    EXPECT_FALSE(permission->AllowedObjects);
    ASSERT_EQ(permission->AllowedUI->size(), 1u);
    EXPECT_EQ(permission->AllowedUI->front().Get(), &bubble->Owner());
    // Closing the bubble plays the part of Next: the script moves on within the call and the
    // permission goes with it.
    bubble->Close();
    EXPECT_EQ(script->currentStage(), pause);
    EXPECT_FALSE(Permitted(dialog));
}

TEST_F(TutorialDialogStageTest, ABubbleWithNeitherSpeakerNorNodeCompletesAtOnceShowingNothing) {
    Tutorial* script = NewScript();
    Dialog(script, "D", "tutorial_mayor_hello", Position::OverHead);
    auto* pause = Add<TutorialActionPause>(script, "P");
    // The target has no BubbleNode below it, so the bubble has nowhere to sit. The dialog carries
    // no flag that would let it pass, so reaching the pause shows that a missing place alone
    // completes the stage and the script does not hang.
    script->uiTargets.emplace_back(engine::Object::Create("plain button"));
    Run(script);
    EXPECT_EQ(script->currentStage(), pause);
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    EXPECT_FALSE(UITutorialInterface::IsOpen());
}

TEST_F(TutorialDialogStageTest, ABubbleWithoutSpeakerSitsOnTheNodeBelowTheFirstInterfaceTarget) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_mayor_hello", Position::OverHead);
    dialog->DoNotWait = true;
    auto* pause = Add<TutorialActionPause>(script, "P");
    engine::Object* button = engine::Object::Create("button");
    engine::Object* node = engine::Object::Create("node", button);
    // The node sits on a child of the target, not on the target itself, so the search has to go
    // down the hierarchy.
    node->AddComponent<BubbleNode>();
    script->uiTargets.emplace_back(button);
    Run(script);
    EXPECT_EQ(script->currentStage(), pause);
    BubbleDialog* bubble = OnlyBubble();
    ASSERT_NE(bubble, nullptr);
    // The stage has already completed, so the bubble carries no continuation that could advance
    // the script again.
    EXPECT_FALSE(bubble->onNext);
}

TEST_F(TutorialDialogStageTest, TheCloseStageClosesItsOwnBubblesOrEveryOneWhenForced) {
    Tutorial* mine = NewScript("mine");
    auto* said = Dialog(mine, "D", "tutorial_mayor_hello", Position::OverHead);
    said->DoNotWait = true;
    said->SpeakerObject = Mayor()->GetEntityData()->prefab;
    auto* close = Add<TutorialStageDialogClose>(mine, "C");
    auto* waitMine = Add<TutorialActionPause>(mine, "P");
    // The other tutorial speaks at a node under an interface target.
    Tutorial* other = NewScript("other");
    auto* theirs = Dialog(other, "D", "tutorial_welcome", Position::OverHead);
    theirs->DoNotWait = true;
    Add<TutorialActionPause>(other, "P");
    engine::Object* button = engine::Object::Create("button");
    engine::Object::Create("node", button)->AddComponent<BubbleNode>();
    other->uiTargets.emplace_back(button);
    // The other script runs first so that its bubble is already open when the close stage of this
    // one runs.
    Run(other);
    ASSERT_EQ(BubbleDialog::Opened().size(), 1u);
    Run(mine);
    // One Run goes through the dialog and the unforced close stage to the pause. Of the two
    // bubbles, the one left belongs to the other tutorial.
    EXPECT_EQ(mine->currentStage(), waitMine);
    Frames(20);
    ASSERT_EQ(BubbleDialog::Opened().size(), 1u);
    EXPECT_EQ(OnlyBubble()->OwnerTutorial(), other);

    // The same stage is entered a second time, now forced, and takes the other tutorial's bubble
    // as well.
    close->Forced = true;
    mine->StateChange(close);
    Frames(20);
    EXPECT_TRUE(BubbleDialog::Opened().empty());
}

TEST_F(TutorialDialogStageTest, TheCloudStageShowsTheLoadingCoverAndCompletes) {
    ASSERT_NE(UILoading::instance(), nullptr);
    // The cover is switched off first, so that finding it active at the end proves the stage
    // turned it on.
    UILoading::instance()->Owner().SetActive(false);
    Tutorial* script = NewScript();
    Add<TutorialStageShowCloud>(script, "S");
    auto* pause = Add<TutorialActionPause>(script, "P");
    Run(script);
    EXPECT_EQ(script->currentStage(), pause);
    EXPECT_TRUE(UILoading::instance()->Owner().ActiveSelf());
}

TEST_F(TutorialDialogStageTest, AddDialogAppendsADialogForAKeyAndAWeakCloseWithout) {
    Tutorial* script = NewScript();
    auto* branch = Add<TutorialPrefab>(script, "B");
    engine::Object* speaker = Mayor()->GetEntityData()->prefab.Get();
    auto* dialog = dynamic_cast<TutorialStageDialog*>(
        branch->AddDialog(StringLocale("tutorial_welcome"), true, Position::Top, true, speaker));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(*dialog->Text.tag, "tutorial_welcome");
    EXPECT_TRUE(dialog->HideNextButton);
    EXPECT_EQ(dialog->Position, Position::Top);
    EXPECT_TRUE(dialog->DoNotWait);
    EXPECT_EQ(dialog->SpeakerObject.Get(), speaker);
    // The same call without a key yields a close stage. It is weak and not forced, and it joins
    // the branch's stages just as the dialog did, which makes two.
    auto* close = dynamic_cast<TutorialStageDialogClose*>(branch->AddDialog(StringLocale()));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->Weak);
    EXPECT_FALSE(close->Forced);
    EXPECT_EQ(branch->Stages.size(), 2u);
}

// A line outlives its stage: the continuation the window or the bubble runs later must find the stage gone.
TEST_F(TutorialDialogStageTest, TheWindowRunningTheLineOfADestroyedStageChangesNothing) {
    Tutorial* script = NewScript();
    auto* branch = Add<TutorialPrefab>(script, "B");
    // The branch needs a stage that holds it, so that it is still the script's current stage when
    // the dialog is added.
    branch->Stages.emplace_back(
        engine::Object::Create("Wait", &branch->Owner())->AddComponent<TutorialActionPause>());
    auto* after = Add<TutorialActionPause>(script, "After");
    Run(script);
    ASSERT_EQ(script->currentStage(), branch);
    // A dialog added to the running branch speaks and waits; the branch's End then destroys it.
    engine::Ref<TutorialStage> added(branch->AddDialog(StringLocale("tutorial_welcome"), false, Position::TopLeft));
    // The reference turns false once the stage is destroyed, which the check after the branch's
    // end relies on. A raw pointer could not tell.
    ASSERT_TRUE(added);
    branch->StateChange(added.Get());
    EXPECT_TRUE(NextShown());
    script->StateChange(after);
    EXPECT_FALSE(added);
    // The window still holds the line of the destroyed stage, so this press runs a continuation
    // whose stage is gone. The script must stay on the later pause and the window must still
    // close.
    UITutorialInterface::NextButton()->Press();
    Frames(4);
    EXPECT_EQ(script->currentStage(), after);
    EXPECT_FALSE(UITutorialInterface::IsOpen());
}

TEST_F(TutorialDialogStageTest, TheBubbleRunningTheLineOfADestroyedStageChangesNothing) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_mayor_hello", Position::OverHead);
    dialog->SpeakerObject = Mayor()->GetEntityData()->prefab;
    Add<TutorialActionPause>(script, "P");
    Run(script);
    BubbleDialog* bubble = OnlyBubble();
    ASSERT_NE(bubble, nullptr);
    // The stage is destroyed while its bubble is open, so the Close that follows runs the
    // continuation without a stage behind it.
    engine::DestroyNow(&dialog->Owner());
    bubble->Close();
    Frames(20);
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    EXPECT_TRUE(script->IsPlaying());
}

TEST_F(TutorialDialogStageTest, ALineOfAnEarlierRunDoesNotCompleteALaterOne) {
    Tutorial* script = NewScript();
    auto* dialog = Dialog(script, "D", "tutorial_welcome", Position::TopLeft);
    dialog->HideNextButton = true;
    Add<TutorialActionPause>(script, "P");
    Run(script);
    // Taken after the first run, in which the hidden button let the dialog complete at once. The
    // second run passes the same way; the third shows the button and waits.
    std::function<void()> stale = TutorialStageDialog::NextOf(dialog);
    script->StateChange(dialog);
    dialog->HideNextButton = false;
    script->StateChange(dialog);
    EXPECT_EQ(script->currentStage(), dialog);
    // The continuation belongs to run one while the dialog is waiting in run three. If it were
    // tied to the stage alone and not to the run, it would push the script on to the pause before
    // the player pressed Next.
    stale();
    EXPECT_EQ(script->currentStage(), dialog);
}

}  // namespace
