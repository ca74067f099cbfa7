#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "gui/windows/UIDialogPart.h"

// A line for the player to type into, each change handed to the record's listener.
class UIDialogInput : public UIDialogPart {
public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> backgroundText;

    // What is typed now.
    std::string InputData() const;

    void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) override;
    bool Serves(const UIDialogData& record) const override;

    static void Describe(engine::ClassBuilder<UIDialogInput>& c);

protected:
    void OnDisable() override;
};
