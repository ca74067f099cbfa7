/*
 * Declares the dialog part for label records; content binds its text component by the field name
 * "Text", and Init copes with that being unset.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "gui/windows/UIDialogPart.h"

// A paragraph of the dialog.
class UIDialogText : public UIDialogPart {
public:
    engine::Ref<engine::Text> Text;

    void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) override;
    bool Serves(const UIDialogData& record) const override;

    static void Describe(engine::ClassBuilder<UIDialogText>& c);
};
