#pragma once

#include <string>

#include "engine/core/DataObject.h"
#include "engine/reflect/ClassBuilder.h"

// The profile's secrets, authored in content/settings/save.json: the fixed prefix and the one-character
// separator of the archive password, and the save key of the own local profile. They are read here and
// nowhere else, and never written to the log; the shipped values are test values.
class SaveSettings : public engine::DataObject {
public:
    static constexpr const char* kPath = "settings/save.json";
    static constexpr size_t kPrefixLength = 10;

    std::string passwordPrefix;
    std::string passwordSeparator;
    std::string saveKey;

    static void Describe(engine::ClassBuilder<SaveSettings>& c);

    // The authored settings. When the file is missing or cannot be read an error line says so once and the
    // fields are empty, so the game still runs with a weaker password rather than stopping.
    static const SaveSettings& Get();

    // The save key of the own local profile (`Sole` of the player).
    static const std::string& Sole() { return Get().saveKey; }
    // The archive password for an owner key: prefix, owner key, separator.
    static std::string Password(const std::string& ownerKey);
};
