#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/io/PreferenceStore.h"

namespace engine {

// Preferences held in memory only: the store of tests, and what the game falls back to when its file
// cannot be used. The SQLite store keeps its values here too, so reads never go to the database.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<std::string, int>;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    bool HasKey(std::string_view key) const override;

    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

    size_t Count() const { return values_.size(); }

protected:
    // Keeps the value without anything a subclass does on a write.
    void Put(std::string_view key, Value value);

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
