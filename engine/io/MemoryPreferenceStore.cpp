/*
 * Keeps preferences in a hash map whose values are either a text or an integer. Typed reads check
 * which kind is held before using it, and both setters go through one helper that replaces or
 * inserts.
 */
#include "engine/io/MemoryPreferenceStore.h"

namespace engine {

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    }
    return std::string(fallback);
}

int MemoryPreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* number = std::get_if<int>(&it->second)) return *number;
    }
    return fallback;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The alternative is named because a string_view does not convert to std::string implicitly.
    Put(key, Value(std::in_place_type<std::string>, value));
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, Value(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

void MemoryPreferenceStore::Put(std::string_view key, Value value) {
    // The lookup takes the view as it is, so a key string is built only for a new entry. Replacing
    // may change the kind: an integer set over a text leaves the integer.
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

}  // namespace engine
