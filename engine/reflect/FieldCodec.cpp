/*
 * Converts between authored values and the engine's colours, component groups and asset
 * references, and picks the class for an authored object. The readers report a problem through
 * FillContext and return false, and the component readers leave their target untouched when they
 * fail. The writers take the value as it was authored, if there is one, and keep its form (text,
 * object or list) where that form can hold the result exactly. ReadComponents and WriteComponents
 * do the shared work under the colour functions.
 */
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/io/ResourceLoader.h"

namespace engine::detail {

std::string FoundText(const DataValue& value) {
    switch (value.GetKind()) {
        case DataValue::Kind::Bool:
            return value.BoolValue() ? "true" : "false";
        case DataValue::Kind::Number: {
            if (value.IsInteger()) return std::to_string(value.IntegerValue());
            char buffer[32];
            // Without a precision, to_chars writes the shortest text that reads back to the same
            // double, which fits in 32 characters.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.NumberValue());
            return ec == std::errc() ? std::string(buffer, end) : "a number";
        }
        case DataValue::Kind::Text: {
            std::string_view text = value.TextValue();
            // Keeps error lines short: a text of 40 bytes is still quoted, one of 41 is only
            // called "a text".
            if (text.size() > 40) return "a text";
            return "\"" + std::string(text) + "\"";
        }
        default:
            return std::string(DataValue::KindName(value.GetKind()));
    }
}

// Accepts 3 and 3.0 but not 3.5, and NaN fails because it never equals itself. The range isn't
// checked, so a caller must do that before converting to an integer type.
std::optional<double> WholeNumber(const DataValue& value) {
    if (!value.IsNumber()) return std::nullopt;
    const double v = value.NumberValue();
    if (std::trunc(v) != v) return std::nullopt;
    return v;
}

// A "class" member decides when present; otherwise the current class is kept, and without one the
// base itself is used if it can be created. Returns nullptr only after reporting an error.
const ClassInfo* ClassForObject(const DataValue& value, const ClassInfo* base, const ClassInfo* current,
                                FillContext& context) {
    const DataValue* named = value.Find("class");
    if (!named) {
        if (current) return current;
        if (base->IsAbstract()) {
            context.Error("class " + base->Name() + " is abstract: name the class to create", &value);
            return nullptr;
        }
        return base;
    }
    if (!named->IsText()) {
        context.Error("\"class\" must be a text, found " + FoundText(*named), named);
        return nullptr;
    }
    const ClassInfo* info = context.FindClass(named->TextValue());
    if (!info) {
        context.Error("no class is registered as '" + std::string(named->TextValue()) + "'", named);
        return nullptr;
    }
    // The result is going to be used as a base, so a registered class outside that family is
    // refused even though its name was found.
    if (!info->DerivesFrom(*base)) {
        context.Error("class " + info->Name() + " is not a " + base->Name(), named);
        return nullptr;
    }
    if (info->IsAbstract()) {
        context.Error("class " + info->Name() + " is abstract", named);
        return nullptr;
    }
    return info;
}

// Needs one name for each part, in the same order, and handles at most four parts.
bool ReadComponents(std::span<const std::string_view> names, std::span<float* const> parts, size_t minCount,
                    const DataValue& value, FillContext& context) {
    float read[4] = {};
    const size_t count = std::min(parts.size(), std::size(read));
    // Starting from the present values lets authored data give only some components: (1, 2, 3)
    // read with {"y": 5} becomes (1, 5, 3), and the list [7, 8] with a minCount of 2 gives (7, 8,
    // 3).
    for (size_t i = 0; i < count; ++i)
        read[i] = *parts[i];
    auto component = [&](const DataValue& part, float& to) {
        if (!part.IsNumber()) {
            context.Error("a component must be a number, found " + FoundText(part), &part);
            return false;
        }
        to = static_cast<float>(part.NumberValue());
        return true;
    };
    if (value.IsArray()) {
        // A list is matched by position, so only trailing components can be left out. With a
        // minCount of 3 and four parts, two numbers give "expected 3 to 4 numbers, found 2".
        if (value.Count() < minCount || value.Count() > count) {
            context.Error("expected " + std::to_string(minCount) +
                              (minCount == count ? "" : " to " + std::to_string(count)) + " numbers, found " +
                              std::to_string(value.Count()),
                          &value);
            return false;
        }
        for (size_t i = 0; i < value.Count(); ++i) {
            if (!component(*value.At(i), read[i])) return false;
        }
    } else if (value.IsObject()) {
        for (size_t m = 0; m < value.Count(); ++m) {
            auto it = std::find(names.begin(), names.end(), value.NameAt(m));
            if (it == names.end()) {
                context.Error("no component '" + std::string(value.NameAt(m)) + "'", value.At(m));
                return false;
            }
            // The position of the name is also the index of its part.
            if (!component(*value.At(m), read[it - names.begin()])) return false;
        }
    } else {
        context.Error("expected an object or a list of numbers, found " + FoundText(value), &value);
        return false;
    }
    // Stored only after every component was accepted, so a bad one can't leave the target half
    // changed.
    for (size_t i = 0; i < count; ++i)
        *parts[i] = read[i];
    return true;
}

// "#FF8000" gives red 1, green 128/255 (about 0.502), blue 0 and alpha 1.
std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Runs three times for 7 characters and four times for 9; without the fourth pair alpha keeps
    // its starting value of 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned byte = 0;
        auto [end, ec] = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, byte, 16);
        // from_chars stops quietly at the first character that isn't a hex digit, so "1G" would
        // pass as 1 without the check on end.
        if (ec != std::errc() || end != text.data() + 3 + i * 2) return std::nullopt;
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// The text form replaces all four channels, with alpha 1 when it has no alpha pair. A list of
// three numbers, or an object without "a", leaves the present alpha alone.
bool ReadColor(Color& out, const DataValue& value, FillContext& context) {
    if (value.IsText()) {
        auto parsed = ParseHexColor(value.TextValue());
        if (!parsed) {
            context.Error("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", found " + FoundText(value), &value);
            return false;
        }
        out = *parsed;
        return true;
    }
    static constexpr std::string_view names[] = {"r", "g", "b", "a"};
    float* const parts[] = {&out.r, &out.g, &out.b, &out.a};
    return ReadComponents(names, parts, 3, value, context);
}

bool ReadColor32(Color32& out, const DataValue& value, FillContext& context) {
    if (value.IsText()) {
        Color color;
        if (!ReadColor(color, value, context)) return false;
        out = Color32(color);
        return true;
    }
    // Works on a float copy, so the range check below can still refuse the value before out is
    // changed.
    float channels[4] = {float(out.r), float(out.g), float(out.b), float(out.a)};
    static constexpr std::string_view names[] = {"r", "g", "b", "a"};
    float* const parts[] = {&channels[0], &channels[1], &channels[2], &channels[3]};
    if (!ReadComponents(names, parts, 3, value, context)) return false;
    for (float c : channels) {
        // Refuses 256, -1 and 12.5 before the casts to a byte, which would otherwise wrap or cut
        // them.
        if (c < 0.0f || c > 255.0f || std::trunc(c) != c) {
            context.Error("a byte colour's channels are whole numbers from 0 to 255", &value);
            return false;
        }
    }
    out = Color32(uint8_t(channels[0]), uint8_t(channels[1]), uint8_t(channels[2]), uint8_t(channels[3]));
    return true;
}

bool ReadAsset(std::shared_ptr<const Asset>& out, const DataValue& value, FillContext& context) {
    // Cleared first, so a null value means no asset, and a failed read leaves none rather than the
    // previous one.
    out = nullptr;
    if (value.IsNull()) return true;
    // The object must hold "asset" and nothing else; an extra member makes it an error.
    const DataValue* path = value.IsObject() && value.Count() == 1 ? value.Find("asset") : nullptr;
    if (!path || !path->IsText()) {
        context.Error("expected an asset as {\"asset\": \"<path>\"}, found " + FoundText(value), &value);
        return false;
    }
    out = ResourceLoader::Current().Load(path->TextValue());
    if (!out) {
        context.Error("no asset at '" + std::string(path->TextValue()) + "'", &value);
        return false;
    }
    return true;
}

JsonValue WriteComponents(std::span<const std::string_view> names, std::span<const float> parts,
                          const DataValue* authored) {
    if (authored && authored->IsObject()) {
        JsonValue out = JsonValue::Object();
        for (size_t i = 0; i < names.size(); ++i) {
            // A zero is written only where the author had named that component: (0, 5, 0) authored
            // as {"x": 1} becomes x 0 and y 5, without z.
            if (authored->Find(names[i]) || parts[i] != 0.0f) out.Set(names[i], JsonValue::Float(parts[i]));
        }
        return out;
    }
    JsonValue out = JsonValue::Array();
    for (const float part : parts)
        out.Push(JsonValue::Float(part));
    return out;
}

namespace {

// The channel as a byte when the byte reads back to exactly the same channel.
std::optional<int> ExactByte(float channel) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(channel >= 0.0f && channel <= 1.0f)) return std::nullopt;
    const int byte = static_cast<int>(std::lround(channel * 255.0f));
    // 0.5 rounds to byte 128, but 128/255 isn't 0.5, so it has no exact byte.
    if (static_cast<float>(byte) / 255.0f != channel) return std::nullopt;
    return byte;
}

// Each byte becomes two digits, high half first: 200 is 12 * 16 + 8 and gives "C8".
std::string HexText(std::span<const int> bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const int b : bytes) {
        text += kHex[(b >> 4) & 0xF];
        text += kHex[b & 0xF];
    }
    return text;
}

}  // namespace

// Prefers hex text for a new value or one authored as text, but only when no precision is lost. A
// colour such as (0.5, 0, 0, 1) falls through to the list form, even if it was authored as text.
JsonValue WriteColor(const Color& color, const DataValue* authored) {
    const float parts[] = {color.r, color.g, color.b, color.a};
    if (!authored || authored->IsText()) {
        int bytes[4];
        bool exact = true;
        // Stops at the first inexact channel, leaving later bytes unset; they are read only when
        // exact is still true.
        for (int i = 0; i < 4 && exact; ++i) {
            const auto byte = ExactByte(parts[i]);
            exact = byte.has_value();
            if (exact) bytes[i] = *byte;
        }
        // The text form has to read back to the same colour: see ParseHexColor.
        if (exact) {
            // An alpha of 255 can be dropped because the parser fills in 1 for a missing pair.
            const std::string text = HexText(std::span<const int>(bytes, bytes[3] == 255 ? 3 : 4));
            if (auto parsed = ParseHexColor(text);
                parsed && parsed->r == color.r && parsed->g == color.g && parsed->b == color.b && parsed->a == color.a)
                return JsonValue::Text(text);
        }
    }
    static constexpr std::string_view names[] = {"r", "g", "b", "a"};
    if (authored && authored->IsObject()) return WriteComponents(names, parts, authored);
    // The list form leaves out an alpha of 1, as authors do.
    return WriteComponents(std::span(names).first(color.a == 1.0f ? 3 : 4),
                           std::span<const float>(parts, color.a == 1.0f ? 3 : 4), nullptr);
}

// Channels are already bytes, so the text form needs no exactness test here. The object and list
// forms hold numbers from 0 to 255, the scale ReadColor32 expects for them.
JsonValue WriteColor32(const Color32& color, const DataValue* authored) {
    const int bytes[] = {color.r, color.g, color.b, color.a};
    if (!authored || authored->IsText())
        return JsonValue::Text(HexText(std::span<const int>(bytes, color.a == 255 ? 3 : 4)));
    static constexpr std::string_view names[] = {"r", "g", "b", "a"};
    const float parts[] = {float(color.r), float(color.g), float(color.b), float(color.a)};
    if (authored->IsObject()) return WriteComponents(names, parts, authored);
    return WriteComponents(std::span(names).first(color.a == 255 ? 3 : 4),
                           std::span<const float>(parts, color.a == 255 ? 3 : 4), nullptr);
}

}  // namespace engine::detail
