#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/markers/Bubble.h"
#include "gui/markers/BubbleButton.h"

// A bubble with a confirm and a cancel button; the template's buttons call Confirm and Cancel.
class ConfirmBubble : public Bubble {
public:
    engine::Ref<BubbleButton> confirmButton;
    engine::Ref<BubbleButton> cancelButton;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    void Set(std::function<void()> confirm, std::function<void()> cancel);
    void Confirm();
    void Cancel();

    static void Describe(engine::ClassBuilder<ConfirmBubble>& c) {
        c.Field("confirmButton", &ConfirmBubble::confirmButton).Field("cancelButton", &ConfirmBubble::cancelButton);
        c.Operation("Confirm", &ConfirmBubble::Confirm).Operation("Cancel", &ConfirmBubble::Cancel);
    }
};
