/*
 * Builds a dialog window from the real part classes and then reads and presses it for a test.
 * AddDialog fills the window's links with pairs of record class and template part; what is on show
 * afterwards is read from the dialog itself, the records through Shown() and the parts through
 * existing. The reading helpers look the window up again on each call, so they need no setup
 * beyond AddDialog and give an empty, false or null result without a window. OpenDialog gathers
 * their answers into one shared snapshot.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/UIDialog.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/BuyItemPrefab.h"
#include "gui/windows/ItemPrefab.h"
#include "gui/windows/UIDialogButton.h"
#include "gui/windows/UIDialogInput.h"
#include "gui/windows/UIDialogItems.h"
#include "gui/windows/UIDialogProgressbar.h"
#include "gui/windows/UIDialogText.h"
#include "gui/windows/UIDialogVideo.h"
#include "tests/support/Windows.h"

namespace testsupport {

namespace dialogparts {

inline engine::Object* Child(const std::string& name, engine::Object* parent) {
    return engine::Object::Create(name, parent);
}
// Puts the component on a new child object of its own, so parts made for the same parent are
// siblings. Reach that object through the component's Owner() to nest more under it.
template <class T>
T* With(const std::string& name, engine::Object* parent) {
    return Child(name, parent)->AddComponent<T>();
}

// Both cell kinds are held as ItemPrefab, so the shared icon and count are set once and the cast
// adds the rest for a buying cell. Price, ForItems and ForCurrency hang under the buy button's
// object, while Mark hangs under the cell's root.
inline engine::Object* ItemCell(engine::Object* holder, bool buy) {
    engine::Object* root = Child(buy ? "BuyCell" : "Cell", holder);
    ItemPrefab* cell = buy ? root->AddComponent<BuyItemPrefab>() : root->AddComponent<ItemPrefab>();
    cell->Image = With<engine::UIImage>("Icon", root);
    cell->CountText = With<engine::Text>("Count", root);
    if (auto* buyCell = dynamic_cast<BuyItemPrefab*>(cell)) {
        buyCell->BuyItemButton = With<engine::Button>("Buy", root);
        buyCell->Price = With<engine::Text>("Price", &buyCell->BuyItemButton->Owner());
        buyCell->ForItems = Child("ForItems", &buyCell->BuyItemButton->Owner());
        buyCell->ForCurrency = Child("ForCurrency", &buyCell->BuyItemButton->Owner());
        buyCell->Mark = Child("Mark", root);
    }
    return root;
}

template <class P>
P* Template(const std::string& name, engine::Object* holder) {
    return With<P>(name, holder);
}

}  // namespace dialogparts

// The dialog window under the window manager, with a template of the serving kind linked to every record class,
// built as the shipped interface builds it, so that tests press the real parts.
inline UIDialog* AddDialog() {
    using namespace dialogparts;
    // A second call returns the window already there, so its links are not filled twice.
    if (UIDialog* present = GUIManager::GetWindow<UIDialog>()) return present;
    UIDialog* dialog = AddWindow<UIDialog>("Dialog");
    engine::Object& root = dialog->Owner();
    dialog->titleText = With<engine::Text>("Title", &root);
    dialog->elementPanel = Child("Elements", &root);
    dialog->buttonPanel = Child("Buttons", &root);
    // Templates stay inactive; the dialog copies them.
    engine::Object* holder = Child("Templates", nullptr);
    // Switched off before the first template is made, so every template is built under an inactive
    // parent.
    holder->SetActive(false);
    const auto link = [&](const engine::ClassInfo* type, UIDialogPart* part) {
        dialog->links.push_back({TypeSerialized(type), part});
    };
    const engine::ClassRegistry& classes = engine::ClassRegistry::Global();

    auto* text = Template<UIDialogText>("Text", holder);
    text->Text = With<engine::Text>("Label", &text->Owner());
    link(classes.ClassOf<UIDialog::Label>(), text);

    // The first pass links a list of plain cells to ItemList, the second a list of buying cells to
    // ItemListBuy. Each pass makes a cell holder of its own, beside the list part rather than
    // inside it.
    for (bool buy : {false, true}) {
        auto* items = Template<UIDialogItems>(buy ? "BuyItems" : "Items", holder);
        items->Message = With<engine::Text>("Message", &items->Owner());
        items->Items = With<GUIList>("List", &items->Owner());
        engine::Object* cells = Child("Cells", holder);
        items->Items->prefab = ItemCell(cells, buy);
        link(buy ? classes.ClassOf<UIDialog::ItemListBuy>() : classes.ClassOf<UIDialog::ItemList>(), items);
    }

    auto* bar = Template<UIDialogProgressbar>("Bar", holder);
    bar->Icon = With<engine::UIImage>("Icon", &bar->Owner());
    bar->CurrentPart = With<engine::LayoutElement>("Current", &bar->Owner());
    bar->AdditionPart = With<engine::LayoutElement>("Addition", &bar->Owner());
    bar->EmptyPart = With<engine::LayoutElement>("Empty", &bar->Owner());
    bar->FillText = With<engine::Text>("Fill", &bar->Owner());
    bar->AdditionText = With<engine::Text>("AdditionText", &bar->Owner());
    bar->SpeedUpButton = With<engine::Button>("SpeedUp", &bar->Owner());
    bar->SpeedUpPrice = With<engine::Text>("Price", &bar->SpeedUpButton->Owner());
    // One bar template serves three record classes, so a change to its parts reaches all three.
    link(classes.ClassOf<UIDialog::Progressbar>(), bar);
    link(classes.ClassOf<UIDialog::StorageProgressbar>(), bar);
    link(classes.ClassOf<UIDialog::TimerProgressbar>(), bar);

    auto* input = Template<UIDialogInput>("Input", holder);
    input->inputField = With<engine::InputField>("Field", &input->Owner());
    input->backgroundText = With<engine::Text>("Background", &input->Owner());
    link(classes.ClassOf<UIDialog::TextInput>(), input);

    auto* video = Template<UIDialogVideo>("Video", holder);
    video->Icon = With<engine::UIImage>("Icon", &video->Owner());
    video->CountText = With<engine::Text>("Count", &video->Owner());
    video->Panel = Child("Panel", &video->Owner());
    video->WatchButton = With<engine::Button>("Watch", video->Panel.Get());
    link(classes.ClassOf<UIDialog::VideoButton>(), video);

    const engine::ClassInfo* buttons[] = {
        classes.ClassOf<UIDialogButton::ButtonDefault>(), classes.ClassOf<UIDialogButton::ButtonBlue>(),
        classes.ClassOf<UIDialogButton::ButtonRed>(), classes.ClassOf<UIDialogButton::ButtonConfirm>()};
    for (const engine::ClassInfo* type : buttons) {
        auto* button = Template<UIDialogButton>(type->FullName(), holder);
        button->Button = button->Owner().AddComponent<engine::Button>();
        // The confirm kind gets no label, so code that handles every button kind must allow for an
        // unset Text.
        if (type != classes.ClassOf<UIDialogButton::ButtonConfirm>())
            button->Text = With<engine::Text>("Label", &button->Owner());
        button->ItemPanel = Child("Item", &button->Owner());
        button->ItemIcon = With<engine::UIImage>("Icon", button->ItemPanel.Get());
        button->ItemCount = With<engine::Text>("Count", button->ItemPanel.Get());
        link(type, button);
    }
    return dialog;
}

inline UIDialog* Dialog() {
    return GUIManager::GetWindow<UIDialog>();
}
inline bool DialogOpen() {
    UIDialog* dialog = Dialog();
    return dialog && dialog->IsOpened();
}
// Empty when there is no dialog or no title part. It does not ask whether the dialog is open.
inline std::string DialogTitle() {
    UIDialog* dialog = Dialog();
    return dialog && dialog->titleText ? dialog->titleText->GetText() : std::string();
}
// The records shown, of one kind, in order.
template <class R>
std::vector<const R*> DialogRecords() {
    // A record of a class derived from R is found too. The pointers are borrowed and do not keep
    // the records alive.
    std::vector<const R*> found;
    if (UIDialog* dialog = Dialog())
        for (const UIDialog::Record& record : dialog->Shown())
            if (const auto* r = dynamic_cast<const R*>(record.get())) found.push_back(r);
    return found;
}
inline std::vector<const UIDialogButton::Data*> DialogButtons() {
    return DialogRecords<UIDialogButton::Data>();
}
// The message of the first item list, as the message form shows its text.
inline std::string DialogMessage() {
    // Only the first list counts; the messages of later ones are not looked at.
    const std::vector<const UIDialog::ItemList*> lists = DialogRecords<UIDialog::ItemList>();
    return lists.empty() ? std::string() : lists.front()->Message;
}
// Clicks the button part showing the i-th button record; false when there is none.
inline bool PressDialogButton(size_t i) {
    UIDialog* dialog = Dialog();
    if (!dialog || !dialog->IsOpened()) return false;
    size_t seen = 0;
    for (const UIDialog::TypeLink& link : dialog->existing) {
        auto* part = dynamic_cast<UIDialogButton*>(link.Prefab.Get());
        if (!part) continue;
        // Counts button parts only. With a text part followed by two buttons and i = 1, the text
        // is skipped, the first button raises seen to 1 and the second is pressed.
        if (seen++ != i) continue;
        if (!part->Button) return false;
        // The handlers may change the dialog, so the function returns at once and does not go on
        // walking existing.
        part->Button->OnClick().Invoke();
        return true;
    }
    return false;
}
// What the open dialog shows, read from its parts' records: the title, the message, the buttons in order.
struct ShownDialog {
    std::string title;
    std::string text;
    std::vector<const UIDialogButton::Data*> buttons;
    std::vector<UIDialog::Record> elements;
};
// None while the dialog is closed. Valid until the dialog changes.
inline const ShownDialog* OpenDialog() {
    // Shared by all callers: the next call on an open dialog overwrites what an earlier pointer
    // shows. While the dialog is closed, the old contents stay as they were.
    static ShownDialog shown;
    UIDialog* dialog = Dialog();
    if (!dialog || !dialog->IsOpened()) return nullptr;
    shown = {DialogTitle(), DialogMessage(), DialogButtons(), dialog->Shown()};
    return &shown;
}
// True for classes derived from B as well, and false for a null button.
template <class B>
bool IsKind(const UIDialogButton::Data* button) {
    return dynamic_cast<const B*>(button) != nullptr;
}

// Closes the dialog without a choice, as the back key does.
inline void CloseDialog() {
    if (UIDialog* dialog = Dialog()) dialog->Close(false);
}

}  // namespace testsupport
