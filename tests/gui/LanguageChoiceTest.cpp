/*
 * Tests which language the game starts in and what a later switch does. Each test writes settings
 * and tables as JSON into a temporary folder, sets the device's language and culture and perhaps a
 * stored choice, then calls Language::Init or asks a question that starts it. The files must be
 * there before that start, because the list of languages is made once. The outcome is read from
 * the current language, the stored preference, the logged errors and a "hello" entry that names
 * its table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/DeviceFacts.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/StartupHooks.h"
#include "gui/Language.h"
#include "gui/text/LanguageReciever.h"
#include "gui/text/LocalizationSettings.h"
#include "gui/text/LocalizationTable.h"
#include "tests/engine/IoTempFolder.h"

namespace {

using engine::SystemLanguage;
using C = LanguageCode;

// A content folder of the test's own: tables that say which language they are, and a settings asset or none.
class LanguageChoiceTest : public ::testing::Test {
protected:
    // Language keeps its state in statics, so a start made by an earlier test would otherwise
    // stand.
    void SetUp() override { Language::ResetForTests(); }
    void TearDown() override { Language::ResetForTests(); }

    // Writes the settings asset. "{0}" in the sheet name stands for the language's name, so RU is
    // looked for in RU_Sheet.
    void Settings(C defaultLanguage, bool useSystem = true) {
        folder.Write(
            "Languages/_LocalizationSettings.json",
            std::string(R"({"class": "LocalizationSettings", "SheetName": "{0}_Sheet", "DefaultLanguage": ")") +
                Language::NameOf(defaultLanguage) + R"(", "UseSystemLanguageByDefault": )" +
                (useSystem ? "true" : "false") + "}");
    }
    // Writes a table with one entry. Table(C::RU) makes Languages/RU_Sheet.json, where "hello"
    // reads "hello RU"; a file name or text of its own can be given instead.
    void Table(C code, const std::string& file = {}, const std::string& hello = {}) {
        const std::string name = Language::NameOf(code);
        folder.Write("Languages/" + (file.empty() ? name + "_Sheet" : file) + ".json",
                     R"({"class": "LocalizationTable", "languageCode": ")" + name +
                         R"(", "tableList": [{"Key": "hello", "Value": ")" + (hello.empty() ? "hello " + name : hello) +
                         R"("}]})");
    }
    void Device(SystemLanguage language, std::string culture) {
        facts.hardware.systemLanguage = language;
        facts.hardware.cultureName = std::move(culture);
    }

    // The order of these members matters. The loader needs the folder's path, and each scope
    // follows the object it installs, so on the way out a scope ends before its object is
    // destroyed.
    IoTempFolder folder;
    engine::ResourceLoader content{folder.Path()};
    engine::ResourceScope contentScope{content};
    engine::MemoryPreferenceStore prefs;
    engine::PreferenceScope prefScope{prefs};
    engine::FakeDeviceFacts facts;
    engine::DeviceScope deviceScope{facts};
    engine::Runtime runtime;
};

struct Choice {
    const char* name;
    // When false no settings asset is written, and defaultLanguage has no effect.
    bool settings;
    C defaultLanguage;
    std::vector<C> tables;
    SystemLanguage device;
    const char* culture;
    const char* stored;  // nullptr: nothing stored
    // N means that no language could be started.
    C expected;
    // The complete list of errors in the order logged; an empty list demands that none was.
    std::vector<std::string> errors;
};

// GoogleTest finds this by its name and namespace, and prints the case's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const Choice& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from Test, so the parameter comes in through the interface alone;
// TestWithParam would bring in a second Test base.
class LanguageChoiceCases : public LanguageChoiceTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(LanguageChoiceCases, StartsInTheLanguageItShould) {
    const Choice& c = GetParam();
    if (c.settings) Settings(c.defaultLanguage);
    for (C code : c.tables)
        Table(code);
    Device(c.device, c.culture);
    if (c.stored) prefs.SetString("Language", c.stored);
    // In place before Init, whose errors are what the case compares.
    engine::LogCapture log;
    Language::Init();
    EXPECT_EQ(Language::CurrentLanguage(), c.expected);
    EXPECT_EQ(log.Errors(), c.errors);
    // A language that was started is also stored and its table loaded. With N there is no table to
    // read, so both checks are left out.
    if (c.expected != C::N) {
        EXPECT_EQ(prefs.GetString("Language"), Language::NameOf(c.expected));
        EXPECT_EQ(Language::Get("hello"), "hello " + Language::NameOf(c.expected));
    }
}

const SystemLanguage English = SystemLanguage::English, Unknown = SystemLanguage::Unknown;

// The cases follow the order of the choice. A stored language wins if it has a table; otherwise
// the device's language counts, and the culture when the device reports Unknown. English without
// an EN table means EN_GB, then EN_US, whatever the order the tables were written in. If that
// yields nothing, the settings' default follows. Culture "xx" ends in EN_GB although the default
// is RU, while an unknown stored name goes back to the device. Without settings EN is tried, then
// the first language available.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoiceCases,
    ::testing::Values(
        Choice{"EnglishTakesBritish", true, C::RU, {C::EN_US, C::EN_GB, C::RU}, English, "en", nullptr, C::EN_GB, {}},
        Choice{"EnglishTakesAmerican", true, C::RU, {C::EN_US, C::RU}, English, "en", nullptr, C::EN_US, {}},
        Choice{
            "EnglishWithoutEnglishTakesTheDefault", true, C::RU, {C::PT_BR, C::RU}, English, "en", nullptr, C::RU, {}},
        Choice{"AnEnglishTableIsTakenAsItIs", true, C::RU, {C::EN, C::EN_GB}, English, "en", nullptr, C::EN, {}},
        Choice{"PortugueseTakesBrazilian",
               true,
               C::EN_GB,
               {C::EN_GB, C::PT_BR},
               SystemLanguage::Portuguese,
               "pt",
               nullptr,
               C::PT_BR,
               {}},
        Choice{"RussianDevice", true, C::EN_GB, {C::EN_GB, C::RU}, SystemLanguage::Russian, "ru", nullptr, C::RU, {}},
        Choice{"TheCultureWhenTheDeviceHasNoLanguage",
               true,
               C::EN_GB,
               {C::EN_GB, C::RU},
               Unknown,
               "ru",
               nullptr,
               C::RU,
               {}},
        Choice{"TheInvariantCultureTakesTheDefault",
               true,
               C::EN_GB,
               {C::EN_GB, C::RU},
               Unknown,
               "iv",
               nullptr,
               C::EN_GB,
               {}},
        Choice{"AnUnknownCultureIsEnglish",
               true,
               C::RU,
               {C::EN_GB, C::RU},
               Unknown,
               "xx",
               nullptr,
               C::EN_GB,
               {"ERORR: There is no language: [XX]"}},
        Choice{"TheStoredChoiceWins", true, C::EN_GB, {C::EN_GB, C::RU}, English, "en", "RU", C::RU, {}},
        Choice{"AStoredLanguageWhoseTableWentAsksTheDeviceAgain",
               true,
               C::EN_GB,
               {C::EN_GB, C::RU},
               SystemLanguage::Russian,
               "ru",
               "DE",
               C::RU,
               {}},
        Choice{"AStoredNameThatIsNoLanguage",
               true,
               C::EN_GB,
               {C::EN_GB, C::RU},
               SystemLanguage::Russian,
               "ru",
               "Elvish",
               C::RU,
               {"ERORR: There is no language: [ELVISH]"}},
        Choice{"WithoutSettingsEnglishThenTheFirstAvailable",
               false,
               C::N,
               {C::RU, C::EN_GB, C::EN_US},
               SystemLanguage::German,
               "de",
               nullptr,
               C::EN_US,
               {"Could not switch from language N to EN", "Switched to EN_US instead"}},
        Choice{"NoTableWithSettings",
               true,
               C::EN_GB,
               {},
               English,
               "en",
               nullptr,
               C::N,
               {"Could not switch from language N to EN_GB",
                "Please verify that you have the file: Resources/Languages/EN_GB_Sheet"}},
        Choice{"NoTableAtAll",
               false,
               C::N,
               {},
               English,
               "en",
               nullptr,
               C::N,
               {"Could not switch from language N to EN",
                "Please verify that you have Language Tables in Resources folder"}}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(LanguageChoiceTest, TheDeviceIsNotAskedWhenTheSettingsSaySo) {
    // Written by hand because the helper puts in a SheetName, and this test wants it left out.
    folder.Write(
        "Languages/_LocalizationSettings.json",
        R"({"class": "LocalizationSettings", "DefaultLanguage": "EN_GB", "UseSystemLanguageByDefault": false})");
    Table(C::EN_GB);
    // With a Russian table present, asking the device would succeed and give RU, so EN_GB shows
    // that it was not asked.
    Table(C::RU);
    Device(SystemLanguage::Russian, "ru");
    Language::Init();
    EXPECT_EQ(Language::CurrentLanguage(), C::EN_GB);
    // The default sheet name.
    EXPECT_EQ(Language::Settings()->SheetName, "{0}_Sheet");
}

TEST_F(LanguageChoiceTest, WithNoTableEveryLookUpShowsTheKey) {
    Device(English, "en");
    engine::LogCapture log;
    Language::Init();
    EXPECT_EQ(Language::CurrentLanguage(), C::N);
    // A missing key comes back between marks, with the values appended after a comma.
    EXPECT_EQ(Language::Get("hello", {"a"}), "#!#hello#!#, a");
    EXPECT_TRUE(Language::AvailableLanguages().empty());
    // No language was started, so no choice may be stored that a later start would take for the
    // player's.
    EXPECT_FALSE(prefs.HasKey("Language"));
}

TEST_F(LanguageChoiceTest, TheAvailableLanguagesAreListedInEnumerationOrderOnFirstAsk) {
    Settings(C::EN_GB);
    // Written in neither alphabetical nor enumeration order, so the sorted result cannot come from
    // the order of writing.
    Table(C::RU);
    Table(C::EN_GB);
    Table(C::AF);
    Device(Unknown, "iv");
    // No Init was called: the question itself starts the language, which is why a current one is
    // set further down.
    EXPECT_EQ(Language::AvailableLanguages(), (std::vector<std::string>{"AF", "EN_GB", "RU"}));
    EXPECT_EQ(Language::AvailableLanguageCodes(), (std::vector<C>{C::AF, C::EN_GB, C::RU}));
    EXPECT_TRUE(Language::HasLanguage(C::RU));
    EXPECT_FALSE(Language::HasLanguage(C::DE));
    EXPECT_EQ(Language::CurrentLanguage(), C::EN_GB);
    // Started once: a later table and a second start change nothing.
    Table(C::DE);
    Language::Init();
    EXPECT_FALSE(Language::HasLanguage(C::DE));
    // Nothing of the scan stays cached.
    EXPECT_EQ(content.CachedCount(), 0u);
}

TEST_F(LanguageChoiceTest, WithoutSettingsTheLastTableForACodeInListingOrderIsTaken) {
    // With no settings there is no sheet name to go by, so a table counts for the languageCode
    // inside it, whatever its file is called. Both of these claim RU.
    Table(C::RU, "a_first", "first");
    Table(C::RU, "b_second", "second");
    Table(C::EN_GB, "c_english", "english");
    Device(SystemLanguage::Russian, "ru");
    Language::Init();
    EXPECT_EQ(Language::CurrentLanguage(), C::RU);
    // b_second is listed after a_first and replaces it.
    EXPECT_EQ(Language::Get("hello"), "second");
    EXPECT_EQ(Language::GetLanguageFile(C::EN_GB)->tableList.at(0).Value, "english");
    EXPECT_EQ(Language::GetLanguageFile(C::DE), nullptr);
}

TEST_F(LanguageChoiceTest, SwitchingToTheCurrentLanguageDoesEverythingAgain) {
    Settings(C::EN_GB);
    Table(C::EN_GB);
    Table(C::RU);
    Device(Unknown, "iv");
    Language::Init();
    int told = 0;
    // Subscribed after the start, so the count of 1 belongs to the switch alone.
    auto token = LanguageReciever::OnLanguageChanged.Subscribe([&](C code) {
        EXPECT_EQ(code, C::EN_GB);
        ++told;
    });
    // The stored choice and the table are both changed behind the language's back. A switch that
    // stopped early, because EN_GB is already current, would leave "RU" stored and "hello EN_GB"
    // in memory.
    prefs.SetString("Language", "RU");
    Table(C::EN_GB, {}, "hello again");
    EXPECT_TRUE(Language::SwitchLanguage(C::EN_GB));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(prefs.GetString("Language"), "EN_GB");
    EXPECT_EQ(Language::Get("hello"), "hello again");
    // The event is static and the handler writes to a local of this test, so it must be gone
    // before the test returns.
    LanguageReciever::OnLanguageChanged.Unsubscribe(token);
}

TEST_F(LanguageChoiceTest, ASwitchThatCannotBeMadeKeepsTheLanguage) {
    Settings(C::EN_GB);
    Table(C::EN_GB);
    Table(C::RU);
    Device(Unknown, "iv");
    Language::Init();
    // Started after Init, so the list holds the errors of the switches alone.
    engine::LogCapture log;
    EXPECT_FALSE(Language::SwitchLanguage(C::DE));
    EXPECT_EQ(Language::CurrentLanguage(), C::EN_GB);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Could not switch from language EN_GB to DE"});

    // A table that went after the start: the switch is made, with an empty table.
    log.Clear();
    // The list of languages dates from the start and still names RU. The switch therefore goes
    // ahead and returns true, and the missing file shows up as a logged error and in look-ups that
    // give back the key.
    std::filesystem::remove(folder / "Languages/RU_Sheet.json");
    EXPECT_TRUE(Language::SwitchLanguage(C::RU));
    EXPECT_EQ(Language::CurrentLanguage(), C::RU);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Unable to load file Languages/RU_Sheet"});
    EXPECT_EQ(Language::Get("hello"), "#!#hello#!#");
}

// Needs no fixture: it reads the registered start-up hooks and runs none of them. What it checks
// is that the hook is in the list, not its place there.
TEST(LanguageStartupTest, TheLanguageIsPickedBeforeTheFirstScene) {
    const std::vector<std::string> order = engine::StartupHooks::Global().Order();
    EXPECT_NE(std::find(order.begin(), order.end(), "Language::Init"), order.end());
}

}  // namespace
