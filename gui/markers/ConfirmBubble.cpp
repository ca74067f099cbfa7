#include "gui/markers/ConfirmBubble.h"

#include <utility>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ConfirmBubble, Bubble)

void ConfirmBubble::Set(std::function<void()> confirm, std::function<void()> cancel) {
    onConfirm = std::move(confirm);
    onCancel = std::move(cancel);
}

void ConfirmBubble::Confirm() {
    // A copy, since the action may destroy the bubble and with it the stored one.
    if (std::function<void()> action = onConfirm) action();
}

void ConfirmBubble::Cancel() {
    if (std::function<void()> action = onCancel) action();
}
