#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/FieldCodec.h"

// A text key kept in authored data or built in code, turned into the current language's text when shown. The
// key may be missing, which is not the same as an empty key: a missing key has no text at all.
class StringLocale {
public:
    std::optional<std::string> tag;

    StringLocale() = default;
    // Any text stands for its key, so a key can be passed where a StringLocale is asked for.
    StringLocale(std::string _tag) : tag(std::move(_tag)) {}
    StringLocale(const char* _tag) {
        if (_tag) tag = _tag;
    }

    const std::optional<std::string>& Tag() const { return tag; }
    void SetTag(std::optional<std::string> key) { tag = std::move(key); }

    // The key's text in the current language; none for a missing key, which never reaches the lookup.
    std::optional<std::string> Text() const;
    // Setting the text stores it as the key.
    void SetText(std::optional<std::string> text) { tag = std::move(text); }
    // The key's text with the values in its placeholders; none for a missing key.
    std::optional<std::string> InsertData(const std::vector<std::string>& values) const;
    std::optional<std::string> ToString() const { return Text(); }
    operator std::optional<std::string>() const { return Text(); }

    // The text of a StringLocale that may itself be missing.
    static std::optional<std::string> TextOf(const StringLocale* locale) {
        return locale ? locale->Text() : std::nullopt;
    }
};

// Helpers on StringLocale values.
class _StringLocale {
public:
    // Whether the value exists and its key is neither missing nor empty.
    static bool IsAssigned(const StringLocale* value) { return value && value->tag && !value->tag->empty(); }
    static bool IsAssigned(const StringLocale& value) { return IsAssigned(&value); }
};

// Authored as the key text itself: "Title": "quest_first_harvest"; null, or no member, is a missing key.
namespace engine {
template <>
struct FieldCodec<StringLocale> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(StringLocale& out, const DataValue& value, FillContext& context) {
        if (value.IsNull()) {
            out.tag.reset();
            return true;
        }
        std::string key;
        if (!FieldCodec<std::string>::Read(key, value, context)) return false;
        out.tag = std::move(key);
        return true;
    }
    static JsonValue Write(const StringLocale& value, const DataValue*, WriteContext&) {
        return value.tag ? JsonValue::Text(*value.tag) : JsonValue();
    }
};
}  // namespace engine
