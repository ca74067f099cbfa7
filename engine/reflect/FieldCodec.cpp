#include "engine/reflect/FieldCodec.h"

#include <charconv>

namespace engine::detail {

std::string FoundText(const DataValue& value) {
    switch (value.GetKind()) {
        case DataValue::Kind::Bool:
            return value.BoolValue() ? "true" : "false";
        case DataValue::Kind::Number: {
            if (value.IsInteger()) return std::to_string(value.IntegerValue());
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.NumberValue());
            return ec == std::errc() ? std::string(buffer, end) : "a number";
        }
        case DataValue::Kind::Text: {
            std::string_view text = value.TextValue();
            if (text.size() > 40) return "a text";
            return "\"" + std::string(text) + "\"";
        }
        default:
            return std::string(DataValue::KindName(value.GetKind()));
    }
}

std::optional<double> WholeNumber(const DataValue& value) {
    if (!value.IsNumber()) return std::nullopt;
    const double v = value.NumberValue();
    if (std::trunc(v) != v) return std::nullopt;
    return v;
}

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

}  // namespace engine::detail
