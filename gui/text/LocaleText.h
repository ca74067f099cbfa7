#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text rules the localisation shares. Letter case follows fixed rules, never the process locale, so a key
// finds its text on every device: ASCII, the Latin-1 and Latin Extended-A letters, unaccented Greek and Cyrillic change
// case; every other character stays as it is.
class LocaleText {
public:
    static std::string ToLowerInvariant(std::string_view text);
    static std::string ToUpperInvariant(std::string_view text);
    // The first character upper-cased, the rest unchanged; an empty text stays empty.
    static std::string CapitalizeFirst(std::string_view text);
    // Every "{i}" replaced by value i, from the last value down: a value put in for a higher placeholder that
    // holds a lower one is filled again, the reverse is not.
    static std::string FillPlaceholders(std::string text, const std::vector<std::string>& values);
};
