/*
 * Both forms end in one class-wide list; the level form first builds the localized text with the
 * number in it.
 */
#include "screens/SoaringText.h"

#include <utility>

#include "foundation/InvariantNumber.h"
#include "gui/Language.h"

void SoaringText::Show(std::string text, float duration) {
    shown_.push_back({std::move(text), duration});
}

void SoaringText::Show(int32_t level, float duration) {
    Show(Language::Get("Level_needed", {InvariantNumber::Format(level)}), duration);
}
