/*
 * Fills a dialog's text part from a label record: Serves accepts a record by its dynamic type, and
 * Init casts it again before copying its text to the bound component.
 */
#include "gui/windows/UIDialogText.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/UIDialog.h"

REGISTER_CLASS(UIDialogText, UIDialogPart)

void UIDialogText::Describe(engine::ClassBuilder<UIDialogText>& c) {
    c.Field("Text", &UIDialogText::Text);
}

bool UIDialogText::Serves(const UIDialogData& record) const {
    return dynamic_cast<const UIDialog::Label*>(&record);
}

void UIDialogText::Init(UIDialog&, const std::shared_ptr<const UIDialogData>& record, Action&) {
    const auto* label = dynamic_cast<const UIDialog::Label*>(record.get());
    if (label && Text) Text->SetText(label->Text);
}
