#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldCodec.h"

// What a rewarded video is watched for; the advertising reports each watch under its tag. A text that names no
// known tag becomes "unidentified", so a typo in a caller still shows a video and is seen in the reports.
class AdTag {
public:
    static constexpr std::string_view kUnidentified = "unidentified";

    std::string Value{kUnidentified};

    AdTag() = default;
    explicit AdTag(std::string_view text);

    // The known tags, "unidentified" among them.
    static const std::vector<std::string>& Values();

    friend bool operator==(const AdTag& a, const AdTag& b) { return a.Value == b.Value; }
};

// Authored as its text; a text that names no known tag reads as "unidentified".
namespace engine {
template <>
struct FieldCodec<AdTag> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(AdTag& out, const DataValue& value, FillContext& context) {
        std::string text;
        if (!FieldCodec<std::string>::Read(text, value, context)) return false;
        out = AdTag(text);
        return true;
    }
    static JsonValue Write(const AdTag& value, const DataValue*, WriteContext&) { return JsonValue::Text(value.Value); }
};
}  // namespace engine
