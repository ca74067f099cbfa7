/*
 * Looks up texts by key through Language and, for CapitalLocalize, upper-cases the first character
 * of the result.
 */
#include "foundation/ExtensionsText.h"

#include "gui/Language.h"
#include "gui/text/LocaleText.h"

std::string ExtensionsText::Localize(std::string_view key, const std::vector<std::string>& values) {
    return Language::Get(key, values);
}

std::string ExtensionsText::CapitalLocalize(std::string_view key) {
    return LocaleText::CapitalizeFirst(Language::Get(key));
}
