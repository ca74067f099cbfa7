#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "gui/windows/WindowBase.h"

// The town's name: the player types it and OK hands it, exactly as typed, to the town's name sign, which refuses
// a name of spaces only. The window sets no text into the field and adds no rule of its own: the field's
// authored settings (its character limit) are all there is.
class UICityBillboard : public WindowBase {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::InputField> inputField;

    // Opens the registered window; opened from the authored content.
    static void Show();
    // Renames the town and closes, whether the sign took the name or not.
    void RenameCity();

    static void Describe(engine::ClassBuilder<UICityBillboard>& c);

protected:
    void OnOpen() override;
    void OnClose() override;
};
