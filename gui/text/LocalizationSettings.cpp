/*
 * Turns language codes into table names and paths, and language names into codes. The names and
 * codes come from the reflected members of LanguageCode, in two lists built in the same order, so
 * that a position found in one serves for the other.
 */
#include "gui/text/LocalizationSettings.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/Language.h"
#include "gui/text/LocaleText.h"

REGISTER_CLASS(LocalizationSettings, engine::DataObject)

void LocalizationSettings::Describe(engine::ClassBuilder<LocalizationSettings>& c) {
    c.Field("UseSystemLanguageByDefault", &LocalizationSettings::UseSystemLanguageByDefault)
        .Field("DefaultLanguage", &LocalizationSettings::DefaultLanguage)
        .Field("SheetName", &LocalizationSettings::SheetName)
        .Field("noCapitalChars", &LocalizationSettings::noCapitalChars);
}

const std::vector<std::string>& LocalizationSettings::languageNames() {
    // Built once, on the first call; later calls return the same list, so references to it stay
    // valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const EnumInfo::Member& member : EnumInfo::Of<LanguageCode>().Members())
            all.push_back(member.name);
        return all;
    }();
    return names;
}

// Must keep the order of languageNames, since GetLanguageEnum uses a position from there as an
// index here.
const std::vector<LanguageCode>& LocalizationSettings::languageEnums() {
    static const std::vector<LanguageCode> codes = [] {
        std::vector<LanguageCode> all;
        for (const EnumInfo::Member& member : EnumInfo::Of<LanguageCode>().Members())
            all.push_back(static_cast<LanguageCode>(member.value));
        return all;
    }();
    return codes;
}

std::string LocalizationSettings::GetSheetName(LanguageCode code) const {
    // The name takes the place of "{0}": EN turns "{0}_Sheet" into "EN_Sheet".
    return LocaleText::FillPlaceholders(SheetName, {Language::NameOf(code)});
}

std::string LocalizationSettings::GetSheetPath(LanguageCode code) const {
    return std::string(Language::SettingsResourcesPath) + GetSheetName(code);
}

LanguageCode LocalizationSettings::GetLanguageEnum(std::string_view name) {
    // Only the input is upper-cased, so a member name with a lower-case letter in it would never
    // be found.
    const std::string upper = LocaleText::ToUpperInvariant(name);
    const auto& names = languageNames();
    auto found = std::find(names.begin(), names.end(), upper);
    if (found != names.end()) return languageEnums()[static_cast<size_t>(found - names.begin())];
    engine::Log::Error("ERORR: There is no language: [" + upper + "]");
    // The fallback is the fixed EN, not the authored DefaultLanguage, as a static method has no
    // settings object at hand.
    return LanguageCode::EN;
}

bool LocalizationSettings::IsLanguageCode(std::string_view name) {
    const auto& names = languageNames();
    // Makes the same comparison as GetLanguageEnum but logs nothing, so it suits names that may be
    // no language.
    return std::find(names.begin(), names.end(), LocaleText::ToUpperInvariant(name)) != names.end();
}
