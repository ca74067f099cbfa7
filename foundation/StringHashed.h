#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/reflect/FieldCodec.h"

// A text that carries its animation name hash, so comparing it with animation parameter and state names costs
// one integer comparison.
class StringHashed {
public:
    // No text and hash 0, which is the empty name's hash: an unset StringHashed is not defined.
    StringHashed() = default;
    StringHashed(std::string _value);
    StringHashed(const char* _value) : StringHashed(std::string(_value ? _value : "")) {}

    const std::string& Value() const { return value; }
    void SetValue(std::string _value);
    int32_t Hash() const { return hash; }
    // Whether it names anything: its hash differs from the empty name's.
    bool IsDefined() const { return hash != emptyHash(); }

    operator const std::string&() const { return value; }
    explicit operator int32_t() const { return hash; }

    static int32_t emptyHash();

private:
    std::string value;
    int32_t hash = 0;
};

// Authored as the name itself: "AnimationName": "Idle"; null is the empty name.
namespace engine {
template <>
struct FieldCodec<StringHashed> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(StringHashed& out, const DataValue& value, FillContext& context) {
        if (value.IsNull()) {
            out.SetValue({});
            return true;
        }
        std::string text;
        if (!FieldCodec<std::string>::Read(text, value, context)) return false;
        out.SetValue(std::move(text));
        return true;
    }
    static JsonValue Write(const StringHashed& value, const DataValue* authored, WriteContext&) {
        if (value.Value().empty() && authored && authored->IsNull()) return {};
        return JsonValue::Text(value.Value());
    }
};
}  // namespace engine
