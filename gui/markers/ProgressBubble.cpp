/*
 * Reads and writes the fill of the progress image; with no image, reading gives 0 and writing does
 * nothing.
 */
#include "gui/markers/ProgressBubble.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ProgressBubble, Bubble)

float ProgressBubble::curPorgress() const {
    const engine::UIImage* image = progress.Get();
    return image ? image->FillAmount() : 0.0f;
}

void ProgressBubble::curPorgress(float value) {
    if (engine::UIImage* image = progress.Get()) image->SetFillAmount(value);
}
