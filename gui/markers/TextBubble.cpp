/*
 * Writes a ready text, or a bonus turned into percent, to the label; with no label the text is
 * dropped.
 */
#include "gui/markers/TextBubble.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TextBubble, Bubble)

void TextBubble::Set(float bonus) {
    // The default rounding mode rounds halves to even.
    const auto percent = static_cast<long>(std::nearbyint(bonus * 100.0f));
    Set("+" + std::to_string(percent) + "%");
}

void TextBubble::Set(const std::string& text) {
    if (engine::Text* label = textMesh.Get()) label->SetText(text);
}
