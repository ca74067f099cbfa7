#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/AnyValue.h"

class JsonArray;
using JsonArrayPtr = std::shared_ptr<JsonArray>;

// The JSON array: an ordered list of loose values, shared by reference like JsonObject.
class JsonArray final : public RefValue {
public:
    using const_iterator = std::vector<AnyValue>::const_iterator;
    using iterator = std::vector<AnyValue>::iterator;

    JsonArray() = default;
    JsonArray(std::initializer_list<AnyValue> values) : values_(values) {}
    // Copies the values of any sequence in order.
    template <std::ranges::input_range Collection>
    requires(!std::same_as<std::remove_cvref_t<Collection>, JsonArray>) explicit JsonArray(
        const Collection& collection) {
        if constexpr (std::ranges::sized_range<Collection>) values_.reserve(std::ranges::size(collection));
        for (const auto& value : collection)
            values_.emplace_back(value);
    }
    // Empty, with room for `capacity` values (a negative capacity reserves nothing).
    explicit JsonArray(int32_t capacity) {
        if (capacity > 0) values_.reserve(static_cast<size_t>(capacity));
    }

    size_t Count() const { return values_.size(); }
    const AnyValue& operator[](size_t index) const { return values_[index]; }
    AnyValue& operator[](size_t index) { return values_[index]; }
    void Add(AnyValue value) { values_.push_back(std::move(value)); }
    // An index past the end appends.
    void Insert(size_t index, AnyValue value);
    // False when the index is past the end.
    bool RemoveAt(size_t index);
    // Removes the first equal value; objects and arrays compare by identity.
    bool Remove(const AnyValue& value);
    void Clear() { values_.clear(); }
    void Reserve(size_t capacity) { values_.reserve(capacity); }
    // A new array that takes the values, moved out in their order.
    static JsonArrayPtr FromValues(std::vector<AnyValue>& values);

    iterator begin() { return values_.begin(); }
    iterator end() { return values_.end(); }
    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }

    // Compact text.
    std::string ToJson() const;
    // "null" for no array.
    static std::string ToJson(const JsonArrayPtr& array);
    // No array when the value read is not an array. Unlike JsonObject, an empty text is malformed here and
    // throws MiniJson::ReadError like any other malformed text.
    static JsonArrayPtr FromJson(std::string_view jsonString);

private:
    std::vector<AnyValue> values_;
};
