#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/AnyValue.h"

class JsonObject;
using JsonObjectPtr = std::shared_ptr<JsonObject>;

// The JSON object of every save and message. Members keep the order in which they were first added, because
// that order is the text we write and other parts compare saves by text. Objects are shared, never copied
// behind the caller's back: keep them in a JsonObjectPtr.
class JsonObject final : public RefValue {
public:
    using Member = std::pair<std::string, AnyValue>;
    using const_iterator = std::vector<Member>::const_iterator;

    JsonObject() = default;
    JsonObject(std::initializer_list<Member> members);
    // Copies any sequence of (text key, value) pairs in its order; a repeated key replaces the earlier value.
    template <std::ranges::input_range Map>
    requires(!std::same_as<std::remove_cvref_t<Map>, JsonObject>) explicit JsonObject(const Map& map) {
        for (const auto& [key, value] : map)
            Set(std::string(key), AnyValue(value));
    }

    size_t Count() const { return members_.size(); }
    bool ContainsKey(std::string_view key) const { return IndexOf(key) != kMissing; }
    // The member's value, or nullptr when there is no such key.
    const AnyValue* Find(std::string_view key) const;
    AnyValue* Find(std::string_view key);
    bool TryGetValue(std::string_view key, AnyValue& value) const;
    // A missing key reads as null.
    const AnyValue& operator[](std::string_view key) const;
    // The member, or `fallback` when the key is missing or the member is null.
    AnyValue Get(std::string_view key, const AnyValue& fallback = {}) const;

    // Replaces the value in its place when the key exists, else adds the member at the end.
    void Set(std::string key, AnyValue value);
    // Adds a new member at the end; an existing key keeps its value and the answer is false.
    bool Add(std::string key, AnyValue value);
    // A member added after a removal goes at the end like any other new member.
    bool Remove(std::string_view key);
    void Clear();
    void Reserve(size_t count) { members_.reserve(count); }
    // A new object that takes the members, which the caller has made sure are of different keys; they are
    // moved out in their order.
    static JsonObjectPtr FromUniqueMembers(std::vector<Member>& members);

    const_iterator begin() const { return members_.begin(); }
    const_iterator end() const { return members_.end(); }

    // Compact text.
    std::string ToJson() const;
    // "null" for no object.
    static std::string ToJson(const JsonObjectPtr& object);
    // No object for an empty text or for a text whose value is not an object; a malformed text throws
    // MiniJson::ReadError.
    static JsonObjectPtr FromJson(std::string_view jsonString);
    // The indented text for logs and diagnostics; "" when it cannot be printed.
    std::string ToString() const;

private:
    static constexpr size_t kMissing = static_cast<size_t>(-1);
    // Small objects are searched in place; past this size a key index keeps big objects (entity lists,
    // custom data) linear to read.
    static constexpr size_t kIndexFrom = 12;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    size_t IndexOf(std::string_view key) const;
    void Append(std::string key, AnyValue value);
    void RebuildIndex();

    std::vector<Member> members_;
    std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>> index_;
};
