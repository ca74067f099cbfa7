/*
 * Resolves the key through Language at each call, so after a language switch the next call gives
 * the new text.
 */
#include "gui/StringLocale.h"

#include "gui/Language.h"

std::optional<std::string> StringLocale::Text() const {
    if (!tag) return std::nullopt;
    return Language::Get(*tag);
}

std::optional<std::string> StringLocale::InsertData(const std::vector<std::string>& values) const {
    if (!tag) return std::nullopt;
    return Language::Get(*tag, values);
}
