#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/LanguageCode.h"

// Every visible text, looked up by key in the current language's table. Until the language switching and the
// table assets arrive, the table and the current language are set directly by the game's start-up and by tests.
class Language {
public:
    // The key's text with "{i}" replaced by value i, from the last value down, so a value that itself holds a
    // lower placeholder is filled too. A missing key gives "#!#" + key + "#!#" and ", " before each value, so
    // the gap shows on screen instead of failing. Keys are looked up lower-cased.
    static std::string Get(std::string_view key, const std::vector<std::string>& values = {});
    static bool Has(std::string_view key);

    static LanguageCode CurrentLanguage() { return currentLanguage; }
    static void SetCurrentLanguage(LanguageCode code) { currentLanguage = code; }
    // Replaces the current table; keys are stored lower-cased.
    static void SetEntries(const std::unordered_map<std::string, std::string>& entries);

private:
    static std::string Lower(std::string_view key);

    static LanguageCode currentLanguage;
    static std::unordered_map<std::string, std::string> currentEntries;
};
