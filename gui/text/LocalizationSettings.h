#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/LanguageCode.h"

// How the game finds its text tables and which language it starts in, authored in
// content/Languages/_LocalizationSettings.json.
class LocalizationSettings : public engine::DataObject {
public:
    // At first start, take the device language when a table for it exists.
    bool UseSystemLanguageByDefault = true;
    // The language when neither a stored choice nor the device language applies.
    LanguageCode DefaultLanguage = LanguageCode::EN;
    // The table's name with "{0}" for the language's name; the table is "Languages/" and that name.
    std::string SheetName = "{0}_Sheet";
    // Carried for the authoring tool; nothing in the game reads it.
    std::vector<LanguageCode> noCapitalChars;

    // Every member name of LanguageCode, and every member, in enumeration order.
    static const std::vector<std::string>& languageNames();
    static const std::vector<LanguageCode>& languageEnums();

    std::string GetSheetName(LanguageCode code) const;
    std::string GetSheetPath(LanguageCode code) const;
    // The code whose name is the upper-cased text; EN, with an error line, when there is none.
    static LanguageCode GetLanguageEnum(std::string_view name);
    static bool IsLanguageCode(std::string_view name);

    static void Describe(engine::ClassBuilder<LocalizationSettings>& c);
};
