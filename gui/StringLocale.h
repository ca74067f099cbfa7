#pragma once

#include <string>
#include <utility>

// A text key kept in authored data or built in code, turned into the current language's text when shown.
class StringLocale {
public:
    std::string tag;

    StringLocale() = default;
    // Any text stands for its key, so a key can be passed where a StringLocale is asked for.
    StringLocale(std::string _tag) : tag(std::move(_tag)) {}
    StringLocale(const char* _tag) : tag(_tag ? _tag : "") {}

    // The key's text in the current language.
    std::string Text() const;
    operator std::string() const { return Text(); }
    std::string ToString() const { return Text(); }
};
