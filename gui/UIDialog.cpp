/*
 * Builds dialog windows out of records, each shown by a part that is cloned from a linked template
 * or reused from a pool. The static Show calls fetch the window and end in Init, which moves the
 * old parts to the pool, opens the window and calls Pull for each record; the queued forms do the
 * same later through GUIManager. The action in onClose has to be in place before Init, since the
 * parts receive it there, and OnClose runs it unless ExecuteAndClose has cleared it.
 */
#include "gui/UIDialog.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Clocks.h"
#include "gui/GUIManager.h"

REGISTER_CLASS(UIDialog, WindowBase)
REGISTER_ROOT_CLASS(UIDialogData)
REGISTER_CLASS(UIDialog::Label, UIDialogData)
REGISTER_CLASS(UIDialog::ItemList, UIDialogData)
REGISTER_CLASS(UIDialog::ItemListBuy, UIDialog::ItemList)
REGISTER_CLASS(UIDialog::Progressbar, UIDialogData)
REGISTER_CLASS(UIDialog::StorageProgressbar, UIDialog::Progressbar)
REGISTER_CLASS(UIDialog::TimerProgressbar, UIDialog::Progressbar)
REGISTER_CLASS(UIDialog::TextInput, UIDialogData)
REGISTER_CLASS(UIDialog::VideoButton, UIDialogData)
REGISTER_CLASS(UIDialogButton::Data, UIDialogData)
REGISTER_CLASS(UIDialogButton::ButtonDefault, UIDialogButton::Data)
REGISTER_CLASS(UIDialogButton::ButtonBlue, UIDialogButton::Data)
REGISTER_CLASS(UIDialogButton::ButtonRed, UIDialogButton::Data)
REGISTER_CLASS(UIDialogButton::ButtonConfirm, UIDialogButton::Data)

void UIDialog::TypeLink::Describe(engine::ClassBuilder<TypeLink>& c) {
    c.Field("DataType", &TypeLink::DataType).Field("Prefab", &TypeLink::Prefab);
}

void UIDialog::Describe(engine::ClassBuilder<UIDialog>& c) {
    c.Field("titleText", &UIDialog::titleText)
        .Field("elementPanel", &UIDialog::elementPanel)
        .Field("buttonPanel", &UIDialog::buttonPanel)
        .Field("links", &UIDialog::links)
        .Field("closeButton", &UIDialog::closeButton);
}

UIDialog::TimerProgressbar::TimerProgressbar(int64_t targetTime, int32_t length, Action onTimerReached,
                                             Action onSpeedup, std::shared_ptr<engine::Sprite> icon)
    : Progressbar(0, length, std::move(icon)),
      OnSpeedup(std::move(onSpeedup)),
      OnTimerReached(std::move(onTimerReached)),
      TargetTime(targetTime) {
    // Worked out wide: a target of 0 or far ahead must not wrap into nonsense.
    const int64_t elapsed = static_cast<int64_t>(length) + Clocks::time - targetTime;
    // Length 60, time 1000 and target 1040 give 20 elapsed; a target of 990, already passed, gives
    // 70, which is more than the length.
    Current = static_cast<int32_t>(std::clamp<int64_t>(elapsed, INT32_MIN, INT32_MAX));
}

// ---- showing ----

void UIDialog::Show(const std::string& title, Action onCancel, std::vector<Record> records) {
    UIDialog* dialog = GUIManager::GetWindow<UIDialog>();
    if (!dialog) return;
    // Replaces the action of a dialog still open, which then does not run, and comes before Init
    // because Pull hands onClose to the parts.
    dialog->onClose = std::move(onCancel);
    dialog->Init(title, records);
}

void UIDialog::Show(const std::string& title, std::vector<Record> records) {
    Show(title, nullptr, std::move(records));
}

std::vector<UIDialog::Record> UIDialog::MessageRecords(const std::string& dialog, const std::string& topDialog,
                                                       const std::vector<Item>& items,
                                                       const std::vector<Button>& buttons) {
    std::vector<Record> records;
    if (!topDialog.empty()) records.push_back(std::make_shared<Label>(topDialog));
    if (!dialog.empty() || !items.empty()) records.push_back(std::make_shared<ItemList>(items, dialog));
    for (const Button& button : buttons)
        if (button) records.push_back(button);
    return records;
}

// Unlike the record form of Show, this keeps the pending close action when the window is already
// open, and the new parts receive it.
void UIDialog::ShowMessage(const std::string& title, std::vector<Record> records) {
    // A closed dialog starts afresh: what a dialog the player never saw left behind must not run later.
    if (!IsOpened()) onClose = nullptr;
    Init(title, records);
}

void UIDialog::Show(const std::string& title, const std::string& dialog, const std::string& topDialog,
                    const std::vector<Item>& items, const std::vector<Button>& buttons) {
    if (UIDialog* window = GUIManager::GetWindow<UIDialog>())
        window->ShowMessage(title, MessageRecords(dialog, topDialog, items, buttons));
}

void UIDialog::Show(const std::string& title, const std::string& dialog, const std::vector<Button>& buttons) {
    Show(title, dialog, std::string(), {}, buttons);
}

void UIDialog::Show(const std::string& title, const std::string& dialog, const std::vector<Item>& items,
                    const std::vector<Button>& buttons) {
    Show(title, dialog, std::string(), items, buttons);
}

void UIDialog::ShowQueued(const std::string& title, std::vector<Record> records) {
    // The lambda owns its list, as the caller's may be gone when the queue runs; the records
    // themselves are shared, so changes made to them meanwhile show up.
    GUIManager::CallInQueue([title, records = std::move(records)] { Show(title, records); }, false, false, false);
}

void UIDialog::ShowQueued(const std::string& title, const std::string& dialog, const std::vector<Button>& buttons) {
    ShowQueued(title, dialog, std::string(), {}, buttons);
}

void UIDialog::ShowQueued(const std::string& title, const std::string& dialog, const std::vector<Item>& items,
                          const std::vector<Button>& buttons) {
    ShowQueued(title, dialog, std::string(), items, buttons);
}

void UIDialog::ShowQueued(const std::string& title, const std::string& dialog, const std::string& topDialog,
                          const std::vector<Item>& items, const std::vector<Button>& buttons) {
    GUIManager::CallInQueue(
        [title, dialog, topDialog, items, buttons] { Show(title, dialog, topDialog, items, buttons); }, false, false,
        false);
}

// ---- building ----

void UIDialog::Init(const std::string& title, const std::vector<Record>& elements) {
    // Parts are hidden rather than destroyed. If a dialog with two blue buttons is followed by one
    // with a single blue button, one part is used again and the other stays hidden in the pool.
    for (TypeLink& link : existing)
        if (UIDialogPart* part = link.Prefab.Get()) part->Owner().SetActive(false);
    pool.insert(pool.end(), existing.begin(), existing.end());
    existing.clear();
    shown_.clear();
    if (titleText) titleText->SetText(title);
    // Opened before the parts are pulled, in the same frame: parts made under a hidden window would only wake when
    // it shows, and a waking list hides the cells it was just given.
    const bool open = IsOpened() || Open();
    for (const Record& record : elements)
        if (record) Pull(record);
    // Nothing of a dialog the player never saw may run later.
    if (!open) onClose = nullptr;
}

// Finds or makes the part for one record, and skips the record with an error line when no fitting
// template is linked. Pooled parts need no Serves check, as their template passed it for the same
// record type.
void UIDialog::Pull(const Record& record) {
    // The record's own class, not a base: an ItemListBuy does not take the template linked to
    // ItemList.
    const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOfObject(*record);
    const bool isButton = dynamic_cast<const UIDialogButton::Data*>(record.get()) != nullptr;
    UIDialogPart* part = nullptr;
    auto pooled = std::find_if(pool.begin(), pool.end(),
                               [&](const TypeLink& l) { return l.DataType.Type() == type && l.Prefab; });
    if (pooled != pool.end()) {
        part = pooled->Prefab.Get();
        // A reused part still has its old place among its siblings; moving it last makes the order
        // on screen follow the records.
        part->Owner().SetAsLastSibling();
        part->Owner().SetActive(true);
        existing.push_back(*pooled);
        pool.erase(pooled);
    } else {
        const UIDialogPart* prefab = nullptr;
        // The loop runs to the end, so the last matching link wins.
        for (const TypeLink& link : links)
            if (link.DataType.Type() == type && link.Prefab) prefab = link.Prefab.Get();
        const std::string name = type ? type->FullName() : "an unregistered record";
        if (!prefab) {
            engine::Log::Error("Dialog: no template is linked to " + name + "; the record is left out");
            return;
        }
        if (!prefab->Serves(*record)) {
            engine::Log::Error("Dialog: the template linked to " + name +
                               " is a part of another kind; the record is left out");
            return;
        }
        engine::Object* panel = isButton ? buttonPanel.Get() : elementPanel.Get();
        engine::Object* copy = engine::Object::Instantiate(prefab->Owner(), panel ? panel : &Owner());
        const engine::ClassInfo* partType = engine::ClassRegistry::Global().ClassOfObject(*prefab);
        for (UIDialogPart* candidate : copy->GetComponents<UIDialogPart>())
            if (engine::ClassRegistry::Global().ClassOfObject(*candidate) == partType) part = candidate;
        if (!part) return;
        copy->SetActive(true);
        // In this list Prefab refers to the live part, not the template, so the pool can later
        // find it by record type.
        existing.push_back({TypeSerialized(type), part});
    }
    shown_.push_back(record);
    part->Init(*this, record, onClose);
}

// ---- closing ----

UIDialog::Action UIDialog::ExecuteAndClose(Action action) {
    // Looked up again when the returned action runs, as the dialog can be gone by then; the given
    // action runs either way.
    engine::Ref<UIDialog> self(this);
    return [self, action = std::move(action)] {
        if (UIDialog* dialog = self.Get()) {
            // Cleared before Close, so OnClose finds nothing and confirming does not also run the
            // cancel action. Closing comes before the given action, which may show a new dialog in
            // this same window.
            dialog->onClose = nullptr;
            dialog->Close(false);
        }
        if (action) action();
    };
}

void UIDialog::Awake() {
    WindowBase::Awake();
    engine::Ref<UIDialog> self(this);
    if (engine::Button* button = closeButton.Get())
        button->OnClick().AddListener([self] {
            // onClose is left in place here, so the close button counts as a cancel.
            if (UIDialog* dialog = self.Get()) dialog->Close(false);
        });
}

void UIDialog::OnClose() {
    WindowBase::OnClose();
    // Taken out first, so that a failing action cannot stay pending for the next dialog.
    Action pending = std::move(onClose);
    // A moved-from function has no certain value, so it is emptied by hand. That happens before
    // the call, since the pending action may show a dialog and set a new onClose.
    onClose = nullptr;
    if (pending) pending();
}
