/*
 * Checks a dialog by what it builds and what it runs: records such as labels, buttons, bars,
 * timers, videos and inputs go into Show, and the tests read back the parts made for them and the
 * order of their actions. Record hands out callbacks that write a name into calls, and Part finds
 * the built part at a record's position. Time and video results are static state that a test sets
 * by hand and then drives with OnTick or FinishVideo. Parts are pooled and reused, so several
 * tests hold a part across two Shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "foundation/Clocks.h"
#include "gui/Language.h"
#include "gui/UIDialog.h"
#include "screens/hud/SoaringText.h"
#include "services/AdsVelmora.h"
#include "tests/support/Dialog.h"
#include "tests/support/SoaringTextProbe.h"

namespace {

using Records = std::vector<UIDialog::Record>;
using Blue = UIDialogButton::ButtonBlue;
using Red = UIDialogButton::ButtonRed;

class UIDialogTest : public ::testing::Test {
protected:
    UIDialogTest() : dialog(testsupport::AddDialog()) {}
    ~UIDialogTest() override {
        // Clocks and AdsVelmora hold static state that outlasts the fixture. Without this a test
        // that set the time to 5,000,000,000 or left a video ready would change how the next one
        // starts.
        Clocks::Reset();
        Clocks::time = 0;
        AdsVelmora::ClearRequests();
        AdsVelmora::videoReady = false;
    }

    // The callback holds the name by value but the fixture by pointer, so it may run only while
    // the fixture lives.
    std::function<void()> Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    // The part of kind P showing the n-th record of the dialog.
    template <class P>
    P* Part(size_t n) const {
        // An index past the built parts and a part of another kind both give null, so a null
        // result does not tell which of the two it was.
        return n < dialog->existing.size() ? dynamic_cast<P*>(dialog->existing[n].Prefab.Get()) : nullptr;
    }

    // Members are built in declaration order, so the runtime is up before AddDialog runs and is
    // taken down last.
    engine::Runtime runtime;
    UIDialog* dialog;
    testsupport::SoaringTextProbe soaring;
    std::vector<std::string> calls;
};

TEST_F(UIDialogTest, AButtonRunsOnlyItsOwnActionAndEveryOtherCloseRunsTheCancelThenTheCloseButtons) {
    // The third argument marks a button whose action also runs on a plain close: "stay" has it,
    // "go" does not.
    const auto show = [&] {
        UIDialog::Show(
            "title", Record("cancel"),
            {std::make_shared<Blue>("stay", Record("stay"), true), std::make_shared<Red>("go", Record("go"))});
    };
    show();
    ASSERT_TRUE(testsupport::PressDialogButton(0));
    EXPECT_EQ(calls, std::vector<std::string>{"stay"});
    EXPECT_FALSE(testsupport::DialogOpen());

    calls.clear();
    show();
    testsupport::CloseDialog();
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "stay"}));

    calls.clear();
    show();
    // A press must also work on a dialog that has no close button assigned.
    dialog->closeButton = nullptr;
    ASSERT_TRUE(testsupport::PressDialogButton(1));
    EXPECT_EQ(calls, std::vector<std::string>{"go"});
}

TEST_F(UIDialogTest, AShowOnTheOpenDialogRebuildsInPlace) {
    UIDialog::Show("first", Record("first cancel"), {std::make_shared<UIDialog::Label>("a")});
    // The message form keeps the pending cancel and adds its close buttons.
    UIDialog::Show("second", "message", {std::make_shared<Blue>("b", Record("b"), true)});
    EXPECT_EQ(testsupport::DialogTitle(), "second");
    EXPECT_EQ(testsupport::DialogMessage(), "message");
    testsupport::CloseDialog();
    EXPECT_EQ(calls, (std::vector<std::string>{"first cancel", "b"}));

    calls.clear();
    UIDialog::Show("first", Record("first cancel"), {std::make_shared<UIDialog::Label>("a")});
    // The record form replaces it.
    UIDialog::Show("third", Record("third cancel"), {std::make_shared<UIDialog::Label>("c")});
    // The replaced cancel is dropped without having run, so a rebuild in place does not count as a
    // close.
    testsupport::CloseDialog();
    EXPECT_EQ(calls, std::vector<std::string>{"third cancel"});
}

TEST_F(UIDialogTest, TwoRecordsOfOneKindUseTwoPartsAndALaterDialogReusesTheFirst) {
    UIDialog::Show("t", {std::make_shared<UIDialog::Label>("one"), std::make_shared<UIDialog::Label>("two")});
    UIDialogText* first = Part<UIDialogText>(0);
    UIDialogText* second = Part<UIDialogText>(1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Text->GetText(), "two");
    testsupport::CloseDialog();
    // Both labels were put aside by the close. This dialog takes the first of them again and has
    // to overwrite its old text.
    UIDialog::Show("t", {std::make_shared<UIDialog::Label>("again")});
    EXPECT_EQ(Part<UIDialogText>(0), first);
    EXPECT_EQ(first->Text->GetText(), "again");
    EXPECT_FALSE(second->Owner().ActiveSelf());
    ASSERT_EQ(dialog->pool.size(), 1u);
}

TEST_F(UIDialogTest, AStorageBarShowsItsFillAdditionAndWidths) {
    UIDialog::Show("t", {std::make_shared<UIDialog::StorageProgressbar>(3, 10, 2)});
    auto* bar = Part<UIDialogProgressbar>(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FillText->GetText(), "3/10");
    EXPECT_EQ(bar->AdditionText->GetText(), "+2");
    // The widths are the plain numbers, not fractions: 3 filled, 2 added and 10 - 3 = 7 empty. The
    // addition is not taken off the empty part, so the three sum to 12.
    EXPECT_EQ(bar->CurrentPart->FlexibleWidth(), 3);
    EXPECT_EQ(bar->AdditionPart->FlexibleWidth(), 2);
    EXPECT_EQ(bar->EmptyPart->FlexibleWidth(), 7);
    EXPECT_TRUE(bar->AdditionPart->Owner().ActiveSelf());
    // A plain bar is another record class, so it takes a part of its own, without the addition.
    UIDialog::Show("t", {std::make_shared<UIDialog::Progressbar>(1, 4)});
    auto* plain = Part<UIDialogProgressbar>(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, bar);
    EXPECT_FALSE(plain->AdditionPart->Owner().ActiveSelf());
    EXPECT_EQ(plain->FillText->GetText(), "1/4");
}

TEST_F(UIDialogTest, ATimerAlreadyPassedRunsItsEndAtOnceAndShowsNothingLeft) {
    Clocks::time = 1000;
    // The end lies 100 seconds back and the timer lasts 60, so the raw elapsed time would be 60 -
    // (900 - 1000) = 160. The bar limits it to its length, which gives 60 filled and 0 empty.
    UIDialog::Show("t", {std::make_shared<UIDialog::TimerProgressbar>(900, 60, Record("reached"), Record("speedup"))});
    auto* bar = Part<UIDialogProgressbar>(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"reached"});
    // Neither a timer nor a tick listener is kept, since a later tick could otherwise run
    // "reached" a second time.
    EXPECT_EQ(bar->currentTimer, nullptr);
    EXPECT_EQ(bar->EmptyPart->FlexibleWidth(), 0);
    EXPECT_EQ(bar->CurrentPart->FlexibleWidth(), 60);
    EXPECT_EQ(Clocks::OnTick.Count(), 0u);
}

TEST_F(UIDialogTest, ARunningTimerTicksUntilItsEndAndItsSpeedUpCloses) {
    Clocks::time = 1000;
    UIDialog::Show("t", {std::make_shared<UIDialog::TimerProgressbar>(1002, 10, Record("reached"), Record("speedup"))});
    auto* bar = Part<UIDialogProgressbar>(0);
    ASSERT_NE(bar, nullptr);
    // Of the 10 seconds, 1002 - 1000 = 2 are left.
    EXPECT_EQ(bar->EmptyPart->FlexibleWidth(), 2);
    EXPECT_TRUE(bar->SpeedUpButton->Owner().ActiveSelf());
    EXPECT_FALSE(bar->SpeedUpPrice->GetText().empty());
    // The tick is raised by hand once the time is set. Now equal to the end already counts as
    // reached, and the bar leaves OnTick during that same raise.
    Clocks::time = 1002;
    Clocks::OnTick.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"reached"});
    EXPECT_EQ(Clocks::OnTick.Count(), 0u);

    calls.clear();
    UIDialog::Show("t",
                   {std::make_shared<UIDialog::TimerProgressbar>(1100, 200, Record("reached"), Record("speedup"))});
    // The rebuild reuses the part of the same record class, so bar still points at the one on
    // show. Its new end is 98 seconds away, which is why "reached" must stay out of calls.
    bar->SpeedUpButton->OnClick().Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"speedup"});
    EXPECT_FALSE(testsupport::DialogOpen());
    EXPECT_EQ(Clocks::OnTick.Count(), 0u) << "a hidden bar stops listening";
}

TEST_F(UIDialogTest, ATimerFarFromNowNeverWrapsItsElapsedSeconds) {
    Clocks::time = 5'000'000'000;
    // Elapsed is 60 - (0 - 5,000,000,000) = 5,000,000,060, more than the 2,147,483,647 an int32
    // can hold, so Current stops at the top of the range.
    const UIDialog::TimerProgressbar past(0, 60);
    EXPECT_EQ(past.Current, INT32_MAX);
    // Here it is 60 - (90,000,000,000 - 5,000,000,000), about -85 billion, so Current stops at the
    // bottom.
    const UIDialog::TimerProgressbar ahead(INT64_C(90'000'000'000), 60);
    EXPECT_EQ(ahead.Current, INT32_MIN);
}

TEST_F(UIDialogTest, AVideoWithAnUnknownTagCarriesUnidentified) {
    // The tag is settled when the record is built, so no dialog is needed to see the result.
    EXPECT_EQ(UIDialog::VideoButton(Item(1, 1), "no such tag").ActionID.Value, "unidentified");
    EXPECT_EQ(UIDialog::VideoButton(Item(1, 1), "build").ActionID.Value, "build");
}

TEST_F(UIDialogTest, AWatchedVideoRunsItsRewardAndASkippedOneSaysSoBothClose) {
    // The watched pass has to come first: it expects no soaring text, while the skipped pass
    // leaves the one that is read after the loop.
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        calls.clear();
        AdsVelmora::videoReady = watched;
        UIDialog::Show("t", {std::make_shared<UIDialog::VideoButton>(Item(1, 3), "item", Record("watched"))});
        auto* video = Part<UIDialogVideo>(0);
        ASSERT_NE(video, nullptr);
        // With position 0, rfind looks at the first character alone: the count must start with
        // 'x', whatever follows.
        EXPECT_EQ(video->CountText->GetText().rfind('x', 0), 0u);
        EXPECT_EQ(video->Panel->ActiveSelf(), watched) << "the offer shows only while a video is ready";
        // In the second pass the panel is hidden, yet invoking the button directly still files a
        // request, which lets the skipped outcome be played through.
        video->WatchButton->OnClick().Invoke();
        ASSERT_EQ(AdsVelmora::Requests().size(), 1u);
        EXPECT_EQ(AdsVelmora::Requests()[0].tag, "item");
        AdsVelmora::FinishVideo(watched);
        EXPECT_FALSE(testsupport::DialogOpen());
        EXPECT_EQ(calls, watched ? std::vector<std::string>{"watched"} : std::vector<std::string>{});
        EXPECT_EQ(soaring.Shown().has_value(), !watched);
    }
    EXPECT_EQ(soaring.Shown(), Language::Get("ads_skipped"));
    EXPECT_EQ(soaring.Duration(), 1.0f);
}

TEST_F(UIDialogTest, TheMessageFormWithNothingButButtonsShowsOnlyTheButtons) {
    UIDialog::Show("t", "", {std::make_shared<Blue>("a"), std::make_shared<Red>("b")});
    // The empty message adds no label, so the two buttons are the whole content.
    EXPECT_EQ(dialog->Shown().size(), 2u);
    EXPECT_EQ(testsupport::DialogButtons().size(), 2u);
    UIDialog::Show("t", "", "top", {}, {});
    ASSERT_EQ(dialog->Shown().size(), 1u);
    EXPECT_NE(dynamic_cast<const UIDialog::Label*>(dialog->Shown()[0].get()), nullptr);
}

TEST_F(UIDialogTest, AButtonShowsItsItemOnlyWhenItHasOne) {
    UIDialog::Show("t", "",
                   {std::make_shared<Blue>("pay", nullptr, false, Item(1, 1500)), std::make_shared<Red>("no")});
    auto* pay = Part<UIDialogButton>(0);
    auto* no = Part<UIDialogButton>(1);
    ASSERT_TRUE(pay && no);
    EXPECT_TRUE(pay->ItemPanel->ActiveSelf());
    EXPECT_EQ(pay->Text->GetText(), "pay");
    EXPECT_FALSE(no->ItemPanel->ActiveSelf());
}

// A dialog the player never saw leaves nothing behind for the next one.
TEST_F(UIDialogTest, ARefusedDialogRunsNoneOfItsActionsLater) {
    auto veto = dialog->CanOpen.Subscribe([] { return false; });
    UIDialog::Show("refused", Record("refused cancel"), {std::make_shared<Blue>("x", Record("refused button"), true)});
    EXPECT_FALSE(testsupport::DialogOpen());
    EXPECT_EQ(dialog->onClose, nullptr);
    // The veto must go before the next Show can open. That Show uses the message form, which keeps
    // a pending cancel, so a leftover "refused cancel" would turn up in calls at the close.
    dialog->CanOpen.Unsubscribe(veto);
    UIDialog::Show("shown", "text", {std::make_shared<Blue>("y", Record("shown button"), true)});
    ASSERT_TRUE(testsupport::DialogOpen());
    testsupport::CloseDialog();
    EXPECT_EQ(calls, std::vector<std::string>{"shown button"});
}

TEST_F(UIDialogTest, ARecordWithoutItsTemplateIsLeftOutWithAnErrorAndTheRestIsBuilt) {
    // Two different faults are set up: the input loses its template altogether, and the label gets
    // one of the wrong kind.
    std::erase_if(dialog->links, [](const UIDialog::TypeLink& link) {
        return link.DataType.Type() == engine::ClassRegistry::Global().ClassOf<UIDialog::TextInput>();
    });
    // The label's link points at a button template.
    engine::Ref<UIDialogPart> button;
    for (UIDialog::TypeLink& link : dialog->links)
        if (link.DataType.Type() == engine::ClassRegistry::Global().ClassOf<Blue>()) button = link.Prefab;
    for (UIDialog::TypeLink& link : dialog->links)
        if (link.DataType.Type() == engine::ClassRegistry::Global().ClassOf<UIDialog::Label>()) link.Prefab = button;
    // The errors are logged while Show builds the records, so the capture must exist first. They
    // come in record order, the input before the label.
    engine::LogCapture log;
    UIDialog::Show("t", {std::make_shared<UIDialog::TextInput>("name", nullptr),
                         std::make_shared<UIDialog::Label>("text"), std::make_shared<Blue>("ok")});
    EXPECT_TRUE(testsupport::DialogOpen());
    EXPECT_EQ(testsupport::DialogButtons().size(), 1u);
    EXPECT_EQ(dialog->Shown().size(), 1u);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("UIDialog::TextInput"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[1].find("another kind"), std::string::npos) << log.Errors()[1];
}

TEST_F(UIDialogTest, AnInputPassesEachChangeAndForgetsItsListenerWhenPutAside) {
    std::vector<std::string> typed;
    UIDialog::Show("t",
                   {std::make_shared<UIDialog::TextInput>("name", [&](const std::string& t) { typed.push_back(t); })});
    auto* input = Part<UIDialogInput>(0);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->backgroundText->GetText(), "name");
    input->inputField->SetText("Ann");
    EXPECT_EQ(input->InputData(), "Ann");
    UIDialog::Show("t", {std::make_shared<UIDialog::Label>("other")});
    // The field still exists on the part that was put aside. If its listener were kept, a reused
    // input would report to a dialog that is long gone.
    input->inputField->SetText("Bob");
    EXPECT_EQ(typed, std::vector<std::string>{"Ann"});
}

TEST_F(UIDialogTest, AQueuedMessageIsBuiltWhenItsTurnComes) {
    std::string text = "before";
    // The text is copied when the message is queued, so the change to "after" does not reach the
    // dialog.
    UIDialog::ShowQueued("q", text, {std::make_shared<Blue>("ok")});
    text = "after";
    EXPECT_FALSE(testsupport::DialogOpen());
    // The queue opens the dialog from a frame step, not from the call. Five steps of 0.05 s allow
    // a quarter of a second, and the loop ends at the step that opens it.
    for (int i = 0; i < 5 && !testsupport::DialogOpen(); ++i)
        runtime.Step(0.05f);
    ASSERT_TRUE(testsupport::DialogOpen());
    EXPECT_EQ(testsupport::DialogMessage(), "before");
}

}  // namespace
