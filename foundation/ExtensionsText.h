#pragma once

#include <string>
#include <string_view>
#include <vector>

// The current language's texts, as game code asks for them.
class ExtensionsText {
public:
    // The key's text with the values in its placeholders (Language::Get).
    static std::string Localize(std::string_view key, const std::vector<std::string>& values = {});
    // The key's text with its first character upper-cased; an empty text stays empty.
    static std::string CapitalLocalize(std::string_view key);
};
