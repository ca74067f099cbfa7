/*
 * Keeps the current language's texts in one static map and answers lookups from it. Init loads the
 * settings, probes which languages have a table, picks one and hands it to SwitchLanguage, which
 * goes on to DoSwitch; there the choice is stored, the map replaced and the receivers told. With
 * settings a table's path comes from them, without settings the folder is searched. Tables are
 * owned only while being read, so the map is what remains of them.
 */
#include "gui/Language.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/device/DeviceFacts.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/StartupHooks.h"
#include "foundation/ContentLoader.h"
#include "gui/text/LanguageReciever.h"
#include "gui/text/LocaleText.h"
#include "gui/text/LocalizationSettings.h"
#include "gui/text/LocalizationTable.h"

STARTUP_HOOK(Language::Init, 0)

std::unique_ptr<LocalizationSettings> Language::settings;
LanguageCode Language::currentLanguage = LanguageCode::N;
std::vector<std::string> Language::availableLanguages;
std::vector<LanguageCode> Language::availableLanguageCodes;
std::unordered_map<std::string, std::string> Language::currentEntries;
bool Language::isInitialized = false;

void Language::TableRelease::operator()(LocalizationTable* table) const {
    engine::DestroyNow(table);
}

std::string Language::NameOf(LanguageCode code) {
    return EnumInfo::Of<LanguageCode>().Format(static_cast<int64_t>(code));
}

// ---- lookup ----

std::string Language::Get(std::string_view key, const std::vector<std::string>& values) {
    // Entries from LoadLanguageEntries keep their keys as the table gives them, so only lower-case
    // ones can be found here.
    const std::string lower = LocaleText::ToLowerInvariant(key);
    auto found = currentEntries.find(lower);
    if (found == currentEntries.end()) {
        // Key "Shop_Title" with the values 3 and x gives "#!#shop_title#!#, 3, x".
        std::string missing = "#!#" + lower + "#!#";
        for (const std::string& value : values) {
            missing += ", ";
            missing += value;
        }
        return missing;
    }
    if (values.empty()) return found->second;
    return LocaleText::FillPlaceholders(found->second, values);
}

bool Language::Has(std::string_view key) {
    return currentEntries.contains(LocaleText::ToLowerInvariant(key));
}

// ---- the available languages ----

const std::vector<std::string>& Language::AvailableLanguages() {
    if (!isInitialized) Init();
    return availableLanguages;
}

const std::vector<LanguageCode>& Language::AvailableLanguageCodes() {
    if (!isInitialized) Init();
    return availableLanguageCodes;
}

bool Language::HasLanguage(LanguageCode code) {
    // Going through the accessor starts the service if needed, so a switch before start-up first
    // runs Init in full.
    const auto& codes = AvailableLanguageCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// ---- switching ----

bool Language::SwitchLanguage(LanguageCode code) {
    if (HasLanguage(code)) {
        DoSwitch(code);
        return true;
    }
    engine::Log::Error("Could not switch from language " + NameOf(currentLanguage) + " to " + NameOf(code));
    if (currentLanguage != LanguageCode::N) return false;
    if (!availableLanguageCodes.empty()) {
        const LanguageCode first = availableLanguageCodes.front();
        DoSwitch(first);
        engine::Log::Error("Switched to " + NameOf(first) + " instead");
        return false;
    }
    if (settings) {
        engine::Log::Error("Please verify that you have the file: Resources/" + settings->GetSheetPath(code));
    } else {
        engine::Log::Error("Please verify that you have Language Tables in Resources folder");
    }
    return false;
}

// The map is replaced before the receivers are told, so texts they fetch in response are the new
// ones. If the table does not load, the map is empty and each lookup gives the missing-key form.
void Language::DoSwitch(LanguageCode code) {
    engine::PreferenceStore::Current().SetString(PreferenceKey, NameOf(code));
    currentLanguage = code;
    currentEntries = LoadLanguageEntries(code);
    LanguageReciever::OnChangedLanguage(code);
}

std::unordered_map<std::string, std::string> Language::LoadLanguageEntries(LanguageCode code) {
    std::unordered_map<std::string, std::string> entries;
    // The table lives to the end of this if statement, so it is already destroyed when
    // ReleaseUnused runs.
    if (TableAsset table = GetLanguageFile(code)) {
        entries = table->Get();
    } else {
        engine::Log::Error("Unable to load file " + (settings ? settings->GetSheetPath(code)
                                                              : std::string(SettingsResourcesPath) + NameOf(code)));
    }
    engine::ResourceLoader::Current().ReleaseUnused();
    return entries;
}

// ---- tables ----

Language::TableAsset Language::LoadTable(const std::string& path) {
    // A missing file is a normal answer while languages are probed, so it gives none without an
    // error line.
    if (!engine::ResourceLoader::Current().Exists(path)) return nullptr;
    ContentLoader loader;
    loader.Load(std::span<const std::string>(&path, 1));
    engine::DataObject* loaded = loader.Find(path);
    auto* table = dynamic_cast<LocalizationTable*>(loaded);
    // Another kind of file under the folder is no table: it goes at once.
    if (!table) engine::DestroyNow(loaded);
    return TableAsset(table);
}

Language::TableAsset Language::GetLanguageFile(LanguageCode code) {
    if (settings) return LoadTable(settings->GetSheetPath(code));
    TableAsset taken;
    // Drops the closing slash: "Languages/" is listed as "Languages".
    const std::string folder(SettingsResourcesPath.substr(0, SettingsResourcesPath.size() - 1));
    for (const std::string& path : engine::ResourceLoader::Current().List(folder)) {
        if (!path.ends_with(".json")) continue;
        TableAsset table = LoadTable(path);
        // The last one for the code wins; every other is released as the loop moves on.
        if (table && table->GetLanguageCode() == code) taken = std::move(table);
    }
    engine::ResourceLoader::Current().ReleaseUnused();
    return taken;
}

LanguageCode Language::LanguageNameToCode(int32_t deviceLanguage) {
    using C = LanguageCode;
    // Indexed by the device's number, so the order is fixed: 0 gives AF, 10 gives EN, 39 gives VI.
    static constexpr C kCodes[] = {
        C::AF, C::AR, C::EU, C::BE, C::BG, C::CA, C::ZH, C::CS, C::DA, C::NL, C::EN, C::ET, C::FO, C::FI,
        C::FR, C::DE, C::EL, C::HE, C::HU, C::IS, C::ID, C::IT, C::JA, C::KO, C::LV, C::LT, C::NO, C::PL,
        C::PT, C::RO, C::RU, C::SH, C::SK, C::SL, C::ES, C::SV, C::TH, C::TR, C::UK, C::VI,
    };
    static_assert(std::size(kCodes) == 40);
    if (deviceLanguage < 0 || deviceLanguage >= static_cast<int32_t>(std::size(kCodes))) return C::N;
    return kCodes[deviceLanguage];
}

// ---- start-up ----

void Language::Init() {
    if (isInitialized) return;
    // Set before the work, because HasLanguage below asks for the list and would otherwise enter
    // Init again without end.
    isInitialized = true;
    LoadSettings();
    LoadAvailableLanguages();

    const std::string stored = engine::PreferenceStore::Current().GetString(PreferenceKey, "");
    if (!stored.empty()) {
        const LanguageCode code = LocalizationSettings::GetLanguageEnum(stored);
        // A stored language whose table is gone is passed over, and a successful switch below then
        // overwrites the preference.
        if (HasLanguage(code)) {
            SwitchLanguage(code);
            return;
        }
    }
    // The choice may have no table either; while no language is current, SwitchLanguage then takes
    // the first available one.
    SwitchLanguage(ChooseStartLanguage());
}

void Language::LoadSettings() {
    settings.reset();
    const std::string path = std::string(SettingsResourcesPath) + std::string(SettingsAssetName);
    if (!engine::ResourceLoader::Current().Exists(path)) return;
    ContentLoader loader;
    loader.Load(std::span<const std::string>(&path, 1));
    engine::DataObject* loaded = loader.Find(path);
    // The service outlives every scene and runtime, so it keeps a copy of its own.
    SetSettings(dynamic_cast<LocalizationSettings*>(loaded));
    engine::DestroyNow(loaded);
}

void Language::SetSettings(const LocalizationSettings* value) {
    // The copy is made before the old settings are freed, so passing the result of Settings()
    // works.
    settings = value ? std::make_unique<LocalizationSettings>(*value) : nullptr;
}

void Language::LoadAvailableLanguages() {
    availableLanguages.clear();
    availableLanguageCodes.clear();
    for (LanguageCode code : LocalizationSettings::languageEnums()) {
        // The table is loaded just to see that it exists and is destroyed as the condition ends.
        // Both lists grow together, so an index means the same language in each.
        if (GetLanguageFile(code)) {
            availableLanguageCodes.push_back(code);
            availableLanguages.push_back(NameOf(code));
        }
    }
    engine::ResourceLoader::Current().ReleaseUnused();
}

LanguageCode Language::ChooseStartLanguage() {
    LanguageCode chosen = settings ? settings->DefaultLanguage : LanguageCode::EN;
    if (settings && !settings->UseSystemLanguageByDefault) return chosen;

    const engine::HardwareInfo& device = engine::Device::Facts().Hardware();
    LanguageCode asked = LanguageNameToCode(static_cast<int32_t>(device.systemLanguage));
    // The culture name is asked just when the number has no code; "iv" is left out, and the
    // language asked for stays N.
    if (asked == LanguageCode::N && device.cultureName != "iv")
        asked = LocalizationSettings::GetLanguageEnum(device.cultureName);

    if (HasLanguage(asked)) return asked;
    // With tables for DE and EN_US, an English device misses EN and EN_GB and gets EN_US.
    if (asked == LanguageCode::EN) {
        if (HasLanguage(LanguageCode::EN_GB)) return LanguageCode::EN_GB;
        if (HasLanguage(LanguageCode::EN_US)) return LanguageCode::EN_US;
    } else if (asked == LanguageCode::PT && HasLanguage(LanguageCode::PT_BR)) {
        return LanguageCode::PT_BR;
    }
    return chosen;
}

// ---- tests ----

void Language::ResetForTests() {
    // The stored preference is kept, so the next Init can still pick it up.
    settings.reset();
    currentLanguage = LanguageCode::N;
    availableLanguages.clear();
    availableLanguageCodes.clear();
    currentEntries.clear();
    isInitialized = false;
}

void Language::SetEntries(const std::unordered_map<std::string, std::string>& entries) {
    currentEntries.clear();
    for (const auto& [key, text] : entries)
        currentEntries[LocaleText::ToLowerInvariant(key)] = text;
}
