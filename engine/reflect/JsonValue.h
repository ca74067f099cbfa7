#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/DataValue.h"

namespace engine {

// A JSON value that writers build and change, the other direction of the read-only DataValue. Objects keep their
// members in the order they were set, since the order of authored members is part of how a file reads.
class JsonValue {
public:
    using Kind = DataValue::Kind;

    JsonValue() = default;
    static JsonValue Bool(bool value);
    // A number that is not finite has no JSON form: it becomes null.
    static JsonValue Number(double value);
    // Written in the shortest form that reads back to the same float, not the same double.
    static JsonValue Float(float value);
    static JsonValue Integer(int64_t value);
    static JsonValue Text(std::string value);
    static JsonValue Array();
    static JsonValue Object();
    // A deep copy of a read value.
    static JsonValue From(const DataValue& value);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool BoolValue() const { return boolean_; }
    const std::string& TextValue() const { return text_; }

    size_t Count() const { return items_.size(); }
    const JsonValue& At(size_t index) const { return items_[index]; }
    JsonValue& At(size_t index) { return items_[index]; }
    const std::string& NameAt(size_t index) const { return names_[index]; }
    const JsonValue* Find(std::string_view name) const;
    JsonValue* Find(std::string_view name);

    // An element at the end of an array.
    void Push(JsonValue value);
    // The member of that name replaced in place, or appended when there is none.
    void Set(std::string_view name, JsonValue value);
    void Remove(std::string_view name);
    // A new member at a position of an object.
    void Insert(size_t index, std::string_view name, JsonValue value);

    // The number in its written form ("12", "0.25"), for the writer.
    std::string NumberText() const;

    bool operator==(const JsonValue& other) const;

private:
    enum class NumberForm : uint8_t { Integer, Double, Float };

    Kind kind_ = Kind::Null;
    NumberForm form_ = NumberForm::Integer;
    bool boolean_ = false;
    int64_t integer_ = 0;
    double number_ = 0.0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::string> names_;
};

}  // namespace engine
