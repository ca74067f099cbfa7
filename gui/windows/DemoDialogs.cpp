/*
 * Opens sample dialogs, each built on the spot from a title and a list of parts such as labels,
 * item lists, progress bars and buttons. Describe exposes the methods as named operations. The
 * callbacks handed to the dialogs only write a line to the log, so they change no game state.
 */
#include "gui/windows/DemoDialogs.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Clocks.h"
#include "gui/UIDialog.h"
#include "player/Item.h"

REGISTER_CLASS(DemoDialogs, engine::Behaviour)

namespace {

// Ids passed to Item for the goods in the samples.
constexpr int32_t kCoin = 0;
constexpr int32_t kGem = 1;
constexpr int32_t kPlank = 7;

// Returns a closure with its own copy of the text, since it may run long after the method that
// built the dialog has returned.
std::function<void()> Note(std::string what) {
    return [what] { engine::Log::Info("Dialog demo: " + what); };
}

}  // namespace

void DemoDialogs::Describe(engine::ClassBuilder<DemoDialogs>& c) {
    c.Operation("ShowConfirmation", &DemoDialogs::ShowConfirmation)
        .Operation("ShowBuyList", &DemoDialogs::ShowBuyList)
        .Operation("ShowStorageBar", &DemoDialogs::ShowStorageBar)
        .Operation("ShowTimer", &DemoDialogs::ShowTimer)
        .Operation("ShowInput", &DemoDialogs::ShowInput)
        .Operation("ShowVideo", &DemoDialogs::ShowVideo)
        .Operation("QueueTwo", &DemoDialogs::QueueTwo);
}

void DemoDialogs::ShowConfirmation() {
    UIDialog::Show("Confirm", "This order takes:", {Item(kPlank, 3), Item(kCoin, 40)},
                   {std::make_shared<UIDialogButton::ButtonConfirm>(Note("confirmed")),
                    std::make_shared<UIDialogButton::ButtonRed>("Cancel", Note("cancelled"))});
}

void DemoDialogs::ShowBuyList() {
    // This form takes a callback right after the title, separate from the one on the Done button.
    UIDialog::Show("Not enough items", Note("closed"),
                   {std::make_shared<UIDialog::ItemListBuy>(std::vector<Item>{Item(kPlank, 5), Item(kCoin, 500)},
                                                            "Buy what is missing:"),
                    std::make_shared<UIDialogButton::ButtonDefault>("Done", Note("done"))});
}

void DemoDialogs::ShowStorageBar() {
    // Two planks are listed as arriving, and the bar gets the same 2 as its last value.
    UIDialog::Show("Storage", {std::make_shared<UIDialog::ItemList>(std::vector<Item>{Item(kPlank, 2)}, "Arriving:"),
                               std::make_shared<UIDialog::StorageProgressbar>(3, 10, 2),
                               std::make_shared<UIDialogButton::ButtonBlue>("Store", Note("stored")),
                               std::make_shared<UIDialogButton::ButtonRed>("Leave", Note("left"))});
}

void DemoDialogs::ShowTimer() {
    // The clock is read at the press, so the time given lies 90 ahead of it on each showing,
    // against the fixed 120.
    UIDialog::Show("Building", {std::make_shared<UIDialog::TimerProgressbar>(Clocks::time + 90, 120, Note("finished"),
                                                                             Note("sped up")),
                                std::make_shared<UIDialogButton::ButtonDefault>("OK", Note("waiting"))});
}

void DemoDialogs::ShowInput() {
    // The typed text arrives through the input's own callback; the button's callback gets no text.
    UIDialog::Show(
        "Name your town",
        {std::make_shared<UIDialog::TextInput>(
             "Type a name", [](const std::string& text) { engine::Log::Info("Dialog demo: typed " + text); }),
         std::make_shared<UIDialogButton::ButtonConfirm>(Note("named"))});
}

void DemoDialogs::ShowVideo() {
    UIDialog::Show("Free gems", {std::make_shared<UIDialog::Label>("Watch a video for a reward."),
                                 std::make_shared<UIDialog::VideoButton>(Item(kGem, 2), "item", Note("watched")),
                                 std::make_shared<UIDialogButton::ButtonRed>("No, thanks", Note("no video"))});
}

void DemoDialogs::QueueTwo() {
    // Both calls are made in one go, so the order of these two statements decides which dialog is
    // queued first.
    UIDialog::ShowQueued("First", "The second dialog waits until this one closes.",
                         {std::make_shared<UIDialogButton::ButtonDefault>("Next", Note("next"))});
    UIDialog::ShowQueued("Second", "Shown after the first.",
                         {std::make_shared<UIDialogButton::ButtonBlue>("OK", Note("second seen"))});
}
