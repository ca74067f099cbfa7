/*
 * Builds, edits and compares JSON values held by value, so a copy duplicates the whole subtree.
 * The static makers set the kind and the field that belongs to it. Members of an object live in
 * two parallel vectors, names_ and items_, and Set, Remove and Insert change both at the same
 * index. NumberText settles how a number is written, and equality relies on it too.
 */
#include "engine/reflect/JsonValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

JsonValue JsonValue::Bool(bool value) {
    JsonValue v;
    v.kind_ = Kind::Bool;
    v.boolean_ = value;
    return v;
}

JsonValue JsonValue::Number(double value) {
    JsonValue v;
    // Returns the still untouched value, which is null.
    if (!std::isfinite(value)) return v;
    v.kind_ = Kind::Number;
    v.form_ = NumberForm::Double;
    v.number_ = value;
    return v;
}

JsonValue JsonValue::Float(float value) {
    // Widening a float to double is exact, so only the form has to record where it came from. Null
    // is left alone, since a non-finite input has no number form to mark.
    JsonValue v = Number(value);
    if (!v.IsNull()) v.form_ = NumberForm::Float;
    return v;
}

JsonValue JsonValue::Integer(int64_t value) {
    JsonValue v;
    v.kind_ = Kind::Number;
    v.form_ = NumberForm::Integer;
    v.integer_ = value;
    // The double may be rounded for large values; NumberText prints integer_, which stays exact.
    v.number_ = static_cast<double>(value);
    return v;
}

JsonValue JsonValue::Text(std::string value) {
    JsonValue v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(value);
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.kind_ = Kind::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.kind_ = Kind::Object;
    return v;
}

// Recurses once per nesting level. Integers stay integers, so large ones do not lose digits by
// passing through a double.
JsonValue JsonValue::From(const DataValue& value) {
    switch (value.GetKind()) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return Bool(value.BoolValue());
        case Kind::Number:
            return value.IsInteger() ? Integer(value.IntegerValue()) : Number(value.NumberValue());
        case Kind::Text:
            return Text(std::string(value.TextValue()));
        case Kind::Array: {
            JsonValue v = Array();
            for (size_t i = 0; i < value.Count(); ++i)
                v.Push(From(*value.At(i)));
            return v;
        }
        case Kind::Object: {
            JsonValue v = Object();
            for (size_t i = 0; i < value.Count(); ++i)
                v.Set(value.NameAt(i), From(*value.At(i)));
            return v;
        }
    }
    return {};
}

// An array or a scalar has no names, so the result is nullptr. The pointer leads into items_ and
// must not be kept across a later Push, Set, Remove or Insert.
const JsonValue* JsonValue::Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return &items_[i];
    }
    return nullptr;
}

// Casting const away is fine here, because this overload is called on a value that is not const.
JsonValue* JsonValue::Find(std::string_view name) {
    return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(name));
}

// Adds no name, so it is meant for arrays; on an object the two vectors would fall out of step.
void JsonValue::Push(JsonValue value) {
    items_.push_back(std::move(value));
}

void JsonValue::Set(std::string_view name, JsonValue value) {
    // Replacing in place keeps the member's position, so changing a value does not reorder the
    // file.
    if (JsonValue* held = Find(name)) {
        *held = std::move(value);
        return;
    }
    names_.emplace_back(name);
    items_.push_back(std::move(value));
}

void JsonValue::Remove(std::string_view name) {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] != name) continue;
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        // Stopping at the first match is enough, because Set and Insert never leave a name twice.
        return;
    }
}

void JsonValue::Insert(size_t index, std::string_view name, JsonValue value) {
    // The old member goes first, so `index` counts positions without it. With members a, b, c,
    // inserting a at 2 gives b, c, a. An index past the end appends.
    Remove(name);
    index = std::min(index, names_.size());
    names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(index), std::string(name));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

std::string JsonValue::NumberText() const {
    // Ample room: an int64_t needs at most 20 characters and the shortest form of a double at most
    // 24, so the result code is not checked.
    char buffer[40];
    std::to_chars_result written{};
    switch (form_) {
        case NumberForm::Integer:
            written = std::to_chars(buffer, buffer + sizeof buffer, integer_);
            break;
        case NumberForm::Float:
            // Narrowing restores the original float, so 0.1f is written as 0.1 and not as
            // 0.10000000149011612.
            written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(number_));
            break;
        case NumberForm::Double:
            written = std::to_chars(buffer, buffer + sizeof buffer, number_);
            break;
    }
    std::string text(buffer, written.ptr);
    // The shortest form may be "1e+20"; JSON reads that, but a negative zero is written as plain 0.
    if (text == "-0") text = "0";
    return text;
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return boolean_ == other.boolean_;
        case Kind::Number:
            // Numbers are equal when they would be written alike, whatever their form: Integer(1)
            // equals Number(1.0), and Float(0.1f) equals Number(0.1).
            return NumberText() == other.NumberText();
        case Kind::Text:
            return text_ == other.text_;
        case Kind::Array:
        case Kind::Object:
            // Names are compared in sequence, so two objects with the same members in a different
            // order are not equal.
            return names_ == other.names_ && items_ == other.items_;
    }
    return false;
}

}  // namespace engine
