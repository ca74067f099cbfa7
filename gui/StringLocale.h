#pragma once

#include <string>
#include <utility>

#include "engine/reflect/FieldCodec.h"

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

// Authored as the key text itself: "Title": "quest_first_harvest".
namespace engine {
template <>
struct FieldCodec<StringLocale> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(StringLocale& out, const DataValue& value, FillContext& context) {
        return FieldCodec<std::string>::Read(out.tag, value, context);
    }
};
}  // namespace engine
