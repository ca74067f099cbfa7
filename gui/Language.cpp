#include "gui/Language.h"

LanguageCode Language::currentLanguage = LanguageCode::N;
std::unordered_map<std::string, std::string> Language::currentEntries;

std::string Language::Lower(std::string_view key) {
    std::string lower(key);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Language::Get(std::string_view key, const std::vector<std::string>& values) {
    const std::string lower = Lower(key);
    auto found = currentEntries.find(lower);
    if (found == currentEntries.end()) {
        std::string missing = "#!#" + lower + "#!#";
        for (const std::string& value : values) {
            missing += ", ";
            missing += value;
        }
        return missing;
    }
    std::string text = found->second;
    for (size_t i = values.size(); i-- > 0;) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + values[i].size())) {
            text.replace(at, placeholder.size(), values[i]);
        }
    }
    return text;
}

bool Language::Has(std::string_view key) {
    return currentEntries.contains(Lower(key));
}

void Language::SetEntries(const std::unordered_map<std::string, std::string>& entries) {
    currentEntries.clear();
    for (const auto& [key, text] : entries)
        currentEntries[Lower(key)] = text;
}
