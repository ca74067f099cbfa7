#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/LanguageCode.h"

class LocalizationSettings;
class LocalizationTable;

// Every visible text, looked up by key in the current language's table. At start-up (a start-up hook, before
// the first scene) it picks the language: the stored choice, else the device language, else the default;
// a switch loads that language's table, stores the choice under the preference "Language" and tells every
// enabled language receiver. All state is static; main thread only.
class Language {
public:
    static constexpr std::string_view SettingsAssetName = "_LocalizationSettings";
    static constexpr std::string_view SettingsResourcesPath = "Languages/";
    static constexpr std::string_view PreferenceKey = "Language";

    // The key's text with "{i}" replaced by value i, from the last value down, so a value that itself holds a
    // lower placeholder is filled too. A missing key gives "#!#" + key + "#!#" and ", " before each value, so
    // the gap shows on screen instead of failing. Keys are looked up lower-cased.
    static std::string Get(std::string_view key, const std::vector<std::string>& values = {});
    static bool Has(std::string_view key);

    static LanguageCode CurrentLanguage() { return currentLanguage; }
    // The settings asset, none when the content has none.
    static const LocalizationSettings* Settings() { return settings.get(); }
    // Takes a copy; none forgets the settings, so tables are then found by listing the folder.
    static void SetSettings(const LocalizationSettings* value);
    // The languages that have a table, in enumeration order; built by Init on first ask.
    static const std::vector<std::string>& AvailableLanguages();
    static const std::vector<LanguageCode>& AvailableLanguageCodes();

    // True when the code has a table and the switch was made. Otherwise an error line, and while no language is
    // current the first available one is taken (still false), or with none the language stays N.
    static bool SwitchLanguage(LanguageCode code);
    static bool HasLanguage(LanguageCode code);
    // Stores the choice, makes the code current, loads its table and tells the receivers; in full also when the
    // code is already the current language.
    static void DoSwitch(LanguageCode code);
    // A new map of the language's keys and texts; empty, with an error line, when its table does not load.
    static std::unordered_map<std::string, std::string> LoadLanguageEntries(LanguageCode code);
    // The language's table, none when there is none. Without a settings asset every table under the resource
    // path is read and the last one for the code (in listing order) is taken.
    struct TableRelease {
        void operator()(LocalizationTable* table) const;
    };
    // A loaded table; letting go of it destroys it.
    using TableAsset = std::unique_ptr<LocalizationTable, TableRelease>;
    static TableAsset GetLanguageFile(LanguageCode code);
    // The code of the device language's number as the phone layer gives it; N for none and out of range.
    static LanguageCode LanguageNameToCode(int32_t deviceLanguage);

    // Picks and loads the starting language; a second call does nothing.
    static void Init();
    static void LoadSettings();
    static void LoadAvailableLanguages();

    // The member name of a code: "EN_GB".
    static std::string NameOf(LanguageCode code);

    // For tests: forgets the language, the table, the settings and the start-up, as a new process would.
    static void ResetForTests();
    // For tests that bring their own texts.
    static void SetCurrentLanguage(LanguageCode code) { currentLanguage = code; }
    // Replaces the current table; keys are stored lower-cased.
    static void SetEntries(const std::unordered_map<std::string, std::string>& entries);

private:
    static TableAsset LoadTable(const std::string& path);
    static LanguageCode ChooseStartLanguage();

    static std::unique_ptr<LocalizationSettings> settings;
    static LanguageCode currentLanguage;
    static std::vector<std::string> availableLanguages;
    static std::vector<LanguageCode> availableLanguageCodes;
    static std::unordered_map<std::string, std::string> currentEntries;
    static bool isInitialized;
};
