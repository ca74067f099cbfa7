/*
 * Connects a text field to the listener of a TextInput record. Init clears the field and adds the
 * listener; OnDisable removes it, so a pooled part carries no listener into its next use.
 */
#include "gui/windows/UIDialogInput.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/UIDialog.h"

REGISTER_CLASS(UIDialogInput, UIDialogPart)

void UIDialogInput::Describe(engine::ClassBuilder<UIDialogInput>& c) {
    c.Field("inputField", &UIDialogInput::inputField).Field("backgroundText", &UIDialogInput::backgroundText);
}

bool UIDialogInput::Serves(const UIDialogData& record) const {
    return dynamic_cast<const UIDialog::TextInput*>(&record);
}

std::string UIDialogInput::InputData() const {
    return inputField ? inputField->GetText() : std::string();
}

void UIDialogInput::Init(UIDialog&, const std::shared_ptr<const UIDialogData>& record, Action&) {
    const auto* input = dynamic_cast<const UIDialog::TextInput*>(record.get());
    if (!input) return;
    if (backgroundText) backgroundText->SetText(input->backgroundText);
    engine::InputField* field = inputField.Get();
    if (!field) return;
    // Cleared before the listener is added, so the record is not told of this change.
    field->SetText("");
    field->OnValueChanged().AddListener([change = input->onChange](std::string text) {
        if (change) change(text);
    });
}

void UIDialogInput::OnDisable() {
    // Init adds a listener without removing earlier ones and relies on this to keep them from
    // piling up.
    if (engine::InputField* field = inputField.Get()) field->OnValueChanged().RemoveAllListeners();
    UIDialogPart::OnDisable();
}
