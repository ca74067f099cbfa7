/*
 * Takes the tutorial's speech bubble through its life: shown on a speaker's node, reused for the
 * next line, then closed by hand, by its controller's stop, by a click or by destruction. Each
 * dialog gets a continuation that pushes a mark into `runs`, so the tests can tell which ones ran,
 * how often and in what order. The prefab, the list of opened dialogs and the camera's click event
 * are static, so the fixture sets the prefab first and clears prefab and event once the runtime is
 * gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "../support/BubblesKit.h"
#include "engine/core/Object.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "gui/Bubbles.h"
#include "gui/markers/BubbleDialog.h"
#include "player/Player.h"
#include "scripting/tutorial/UITutorialInterface.h"
#include "scripting/tutorial/ITutorialStageController.h"
#include "scripting/tutorial/TutorialBase.h"
#include "world/GameCamera.h"

namespace {

// A controller whose stop notice the test raises.
class StageProbe : public TutorialBase {
public:
    void RaiseStop() { Extensions::Execute(OnStopEvent(), this); }
};

class BubbleKindsTest : public PlayerFixture {
protected:
    // Declared before `scope`, which is built from it, so it is destroyed after the scope has
    // ended.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{content};

    BubbleKindsTest() {
        testsupport::MakeSceneBubbles();
        UITutorialInterface::DialogBubblePrefab =
            engine::SceneLoader::Current().Template("templates/bubbles/dialog.json");
        stage = engine::Object::Create("stage")->AddComponent<StageProbe>();
        other = engine::Object::Create("other")->AddComponent<StageProbe>();
        node = Bubbles::GetBubbleNode(engine::Object::Create("speaker"));
    }
    ~BubbleKindsTest() override {
        // The dialogs go with the runtime, running what they still owe into `runs`: before the fixture's members.
        runtime.reset();
        UITutorialInterface::DialogBubblePrefab = nullptr;
        GameCamera::OnClick.Clear();
    }

    // The mark is copied into the continuation, which runs long after this call. The continuation
    // also holds `this`, so it must not run once the fixture's members are gone.
    BubbleDialog* Say(ITutorialStageController* owner, const std::string& text, const std::string& mark,
                      bool anyClick = false, bool button = true) {
        return BubbleDialog::Show(node, owner, text, anyClick, button, [this, mark] { runs.push_back(mark); });
    }
    bool Gone() { return Bubbles::Get(node, "dlg") == nullptr; }

    StageProbe* stage = nullptr;
    StageProbe* other = nullptr;
    // Say reads this at each call, so a test that assigns another node makes its next dialog
    // appear at another speaker.
    engine::Object* node = nullptr;
    std::vector<std::string> runs;
};

TEST_F(BubbleKindsTest, ANewLineRunsTheOldContinuationOnceAndClosingRunsTheNewOneOnce) {
    BubbleDialog* first = Say(stage, "Hello", "first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text->GetText(), "Hello");
    EXPECT_EQ(BubbleDialog::Opened().size(), 1u);
    // The node already has a dialog, so the same one is reused: replacing its line settles the
    // first continuation, while the second waits for the close.
    BubbleDialog* second = Say(stage, "Again", "second");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->Text->GetText(), "Again");
    EXPECT_EQ(runs, (std::vector<std::string>{"first"}));
    first->Close();
    // A second Close on a closing dialog must not run the continuation again.
    first->Close();
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    // The continuation ran at Close, but the bubble leaves its node only some frames later; those
    // frames must not add another run.
    Frames(20);
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(BubbleKindsTest, TheOwnersStopClosesTheDialogAndAnotherControllersDoesNot) {
    BubbleDialog* dialog = Say(stage, "Hello", "line");
    other->RaiseStop();
    EXPECT_FALSE(dialog->isClosing);
    stage->RaiseStop();
    EXPECT_TRUE(dialog->isClosing);
    EXPECT_EQ(runs, (std::vector<std::string>{"line"}));
}

TEST_F(BubbleKindsTest, HideClosesTheDialogsOfItsOwnerOrEveryDialogForNone) {
    BubbleDialog* mine = Say(stage, "mine", "mine");
    // On the first node the second line would reuse the first dialog, so the second owner needs a
    // speaker of its own.
    node = Bubbles::GetBubbleNode(engine::Object::Create("second speaker"));
    BubbleDialog* theirs = Say(other, "theirs", "theirs");
    BubbleDialog::Hide(stage);
    EXPECT_TRUE(mine->isClosing);
    EXPECT_FALSE(theirs->isClosing);
    BubbleDialog::Hide(nullptr);
    EXPECT_TRUE(theirs->isClosing);
    EXPECT_EQ(runs, (std::vector<std::string>{"mine", "theirs"}));
}

TEST_F(BubbleKindsTest, CloseOnAnyClickAndTheNextButtonDecideWhatInputCloses) {
    // With any click accepted and no button, the dialog's own raycaster is off and the click comes
    // from the camera's event instead.
    BubbleDialog* dialog = Say(stage, "tap anywhere", "line", true, false);
    EXPECT_FALSE(dialog->Raycaster->Enabled());
    EXPECT_FALSE(dialog->NextButton->Owner().ActiveSelf());
    Extensions::Execute(GameCamera::OnClick, nullptr, true);
    EXPECT_TRUE(dialog->isClosing);

    // The dialog is still closing here. Showing it again cancels that and swaps the input: the
    // raycaster is on and the camera's click no longer counts.
    BubbleDialog* again = Say(stage, "press next", "next");
    EXPECT_FALSE(again->isClosing) << "shown again, it opens again";
    EXPECT_TRUE(again->Raycaster->Enabled());
    Extensions::Execute(GameCamera::OnClick, nullptr, true);
    EXPECT_FALSE(again->isClosing) << "no longer closing on any click";
    engine::PointerEventData drag;
    drag.dragging = true;
    again->OnPointerClick(drag);
    EXPECT_FALSE(again->isClosing) << "the end of a drag is no click";
    engine::PointerEventData click;
    again->OnPointerClick(click);
    EXPECT_TRUE(again->isClosing);
}

TEST_F(BubbleKindsTest, TheBubbleSlidesOnlyWhenItsTargetIsMoreThanAThirdOfTheWayOff) {
    BubbleDialog* dialog = Say(nullptr, "follow", "line");
    const float width = dialog->MoveableBubble->ParentRect()->GetRect().width;
    // The position is held at 0.5, measured from the middle at 0, and the bubble then stands one
    // parent width to the left.
    dialog->SetPosition(1.0f);
    EXPECT_FLOAT_EQ(dialog->currentPos, 0.5f);
    EXPECT_FLOAT_EQ(dialog->MoveableBubble->AnchoredPosition().x, -width);
    // Without a game camera the target is the middle: 0.5 away, so it slides by sqrt(0.2) * 10 * frame time.
    Frames(1, 0.05f);
    // In numbers, 0.5 * 0.447 * 10 * 0.05 is about 0.112, so one frame brings the position from
    // 0.5 to about 0.388.
    EXPECT_NEAR(dialog->currentPos, 0.5f - 0.5f * std::sqrt(0.2f) * 10.0f * 0.05f, 1e-4f);
    // 0.2 from the middle is less than a third, so five frames leave the bubble where it was put.
    dialog->SetPosition(0.2f);
    Frames(5, 0.05f);
    EXPECT_FLOAT_EQ(dialog->currentPos, 0.2f);
}

TEST_F(BubbleKindsTest, ADestroyedDialogRunsItsPendingContinuationAndLeavesTheList) {
    BubbleDialog* dialog = Say(stage, "bye", "line", true);
    // Nothing calls Close here: the destruction itself runs the continuation and takes the
    // handlers off the camera and the controller. `dialog` dangles from now on, so only the lists
    // and the controller are read.
    engine::DestroyNow(node);
    EXPECT_EQ(runs, (std::vector<std::string>{"line"}));
    EXPECT_TRUE(BubbleDialog::Opened().empty());
    EXPECT_TRUE(GameCamera::OnClick.IsAbsent());
    EXPECT_EQ(stage->OnStopEvent().Count(), 1u);  // the controller's own handler only
    (void)dialog;
}

}  // namespace
