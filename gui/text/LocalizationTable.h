#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/LanguageCode.h"

// One language's texts, authored as content/Languages/<code>_Sheet.json: key and text pairs with lower-case
// keys in ordinal order.
class LocalizationTable : public engine::DataObject {
public:
    struct Translation {
        std::string Key;
        std::string Value;
        Translation() = default;
        Translation(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
        static void Describe(engine::ClassBuilder<Translation>& c) {
            c.Field("Key", &Translation::Key).Field("Value", &Translation::Value);
        }
    };

    LanguageCode languageCode = LanguageCode::N;
    std::vector<Translation> tableList;

    LanguageCode GetLanguageCode() const { return languageCode; }

    // A new map of every pair. It is filled from the last pair to the first, so of two pairs with one key the
    // one earlier in the list holds.
    std::unordered_map<std::string, std::string> Get() const;
    // Replaces the pairs, sorted by ordinal key order; no map gives no pairs.
    void Set(const std::unordered_map<std::string, std::string>* map);
    static bool Comparison(const Translation& a, const Translation& b) { return a.Key < b.Key; }

    static void Describe(engine::ClassBuilder<LocalizationTable>& c);
};
