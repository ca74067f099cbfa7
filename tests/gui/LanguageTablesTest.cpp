/*
 * Checks the language tables that ship with the game and how a first start chooses among them. The
 * fixture loads the real content folder but replaces preferences and device facts with fakes, so
 * each case decides what the device reports and what was stored before. One test walks through
 * each shipped table, one runs first and second starts for several device languages, and the last
 * goes from the process environment to the chosen table using the real device facts. Language
 * keeps global state, so it is reset before each start.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/DeviceFacts.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "foundation/ContentLoader.h"
#include "gui/Language.h"
#include "gui/text/LocaleText.h"
#include "gui/text/LocalizationTable.h"
#include "tests/engine/IoTempFolder.h"

namespace {

class LanguageTablesTest : public ::testing::Test {
protected:
    void SetUp() override { Language::ResetForTests(); }
    void TearDown() override { Language::ResetForTests(); }

    // The order of these members matters. Each scope refers to the object declared just above it,
    // and members are destroyed in reverse, so a scope ends before the thing it points to.
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    engine::MemoryPreferenceStore prefs;
    engine::PreferenceScope prefScope{prefs};
    engine::FakeDeviceFacts facts;
    engine::DeviceScope deviceScope{facts};
    engine::Runtime runtime;
};

TEST_F(LanguageTablesTest, EveryShippedTableIsSortedLowerCasedAndComplete) {
    // Starts before Init so that complaints made while the tables load are caught too; the last
    // check expects none.
    engine::LogCapture log;
    Language::Init();
    const std::vector<LanguageCode> shippedCodes{LanguageCode::EN_US, LanguageCode::EN_GB, LanguageCode::PT_BR,
                                                 LanguageCode::RU};
    EXPECT_EQ(Language::AvailableLanguageCodes(), shippedCodes);

    // The British keys are the yardstick for the other tables. The comparison runs one way: a
    // table may hold extra keys but may not lack one of these.
    std::set<std::string> english;
    const Language::TableAsset british = Language::GetLanguageFile(LanguageCode::EN_GB);
    ASSERT_NE(british, nullptr);
    for (const auto& pair : british->tableList)
        english.insert(pair.Key);
    // The piece's own keys are there too.
    for (const char* key : {"time_hm", "time_h1", "time_h2", "time_h5", "time_ms", "time_m", "time_s", "ads_skipped",
                            "max", "city_name", "no_internet"})
        EXPECT_TRUE(english.contains(key)) << key;

    for (LanguageCode code : shippedCodes) {
        Language::TableAsset table = Language::GetLanguageFile(code);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetLanguageCode(), code);
        std::set<std::string> keys;
        for (size_t i = 0; i < table->tableList.size(); ++i) {
            const std::string& key = table->tableList[i].Key;
            EXPECT_EQ(key, LocaleText::ToLowerInvariant(key)) << Language::NameOf(code);
            // insert reports false in .second when the key was already there, which catches a
            // repeat anywhere in the table.
            EXPECT_TRUE(keys.insert(key).second) << Language::NameOf(code) << " repeats " << key;
            if (i > 0) {
                // Keys must rise strictly in byte order, as in "a", "ab", "b"; equal neighbours
                // fail as well.
                EXPECT_LT(table->tableList[i - 1].Key, key) << Language::NameOf(code) << " at " << key;
            }
            EXPECT_FALSE(table->tableList[i].Value.empty()) << Language::NameOf(code) << " " << key;
        }
        for (const std::string& key : english)
            EXPECT_TRUE(keys.contains(key)) << Language::NameOf(code) << " lacks " << key;
    }
    // The message is built just when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(LanguageTablesTest, AFirstStartTakesTheDeviceLanguageOrBritishEnglish) {
    // German has no shipped table and Unknown names no language, so both end at EN_GB. English
    // also gives EN_GB although an EN_US table exists.
    struct Case {
        engine::SystemLanguage device;
        const char* culture;
        LanguageCode expected;
        const char* coin;
    } cases[] = {
        {engine::SystemLanguage::Russian, "ru", LanguageCode::RU, "Монета"},
        {engine::SystemLanguage::Portuguese, "pt", LanguageCode::PT_BR, "Moeda"},
        {engine::SystemLanguage::English, "en", LanguageCode::EN_GB, "Coin"},
        {engine::SystemLanguage::Unknown, "iv", LanguageCode::EN_GB, "Coin"},
        {engine::SystemLanguage::German, "de", LanguageCode::EN_GB, "Coin"},
    };
    for (const Case& c : cases) {
        Language::ResetForTests();
        // Without this, the choice stored by the previous case would win and the start would no
        // longer be a first one.
        prefs.DeleteAll();
        facts.hardware.systemLanguage = c.device;
        facts.hardware.cultureName = c.culture;
        engine::LogCapture log;
        Language::Init();
        EXPECT_EQ(Language::CurrentLanguage(), c.expected) << c.culture;
        EXPECT_EQ(Language::Get("coin"), c.coin);
        EXPECT_TRUE(log.Lines().empty()) << c.culture << ": " << log.Lines().front().text;
        // A second start keeps the stored choice, whatever the device says then.
        Language::ResetForTests();
        // The device now says Russian for each case. Apart from the Russian case itself, a start
        // that asked the device again would give a different answer.
        facts.hardware.systemLanguage = engine::SystemLanguage::Russian;
        Language::Init();
        EXPECT_EQ(Language::CurrentLanguage(), c.expected) << c.culture;
    }
}

// The whole way from the locale environment to the table, as a fresh run on this machine takes it.
TEST(LanguageStartTest, TheLocaleEnvironmentPicksTheTable) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    IoTempFolder data;
    engine::DataFolderScope dataScope{data.Path()};
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    // Copied into strings because getenv's pointer may not survive later changes to the
    // environment. The optional keeps an unset variable apart from one set to empty.
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    // "C" and "POSIX" name no language and fall back to British English, as does en_US, which the
    // device facts report simply as English.
    struct Case {
        const char* lang;
        LanguageCode expected;
    } cases[] = {{"ru_RU.UTF-8", LanguageCode::RU},
                 {"pt_BR.UTF-8", LanguageCode::PT_BR},
                 {"en_US.UTF-8", LanguageCode::EN_GB},
                 {"C", LanguageCode::EN_GB},
                 {"POSIX", LanguageCode::EN_GB}};
    for (const Case& c : cases) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        // Built after LANG is set, so it sees this case's value whenever it reads the environment.
        // The two variables cleared above would take precedence over LANG.
        const engine::SystemDeviceFacts facts;
        engine::DeviceScope device{facts};
        // A fresh store for each case makes each round a first start.
        engine::MemoryPreferenceStore prefs;
        engine::PreferenceScope prefScope{prefs};
        engine::Runtime runtime;
        engine::LogCapture log;
        Language::ResetForTests();
        Language::Init();
        EXPECT_EQ(Language::CurrentLanguage(), c.expected) << c.lang;
        EXPECT_TRUE(log.Lines().empty()) << c.lang;
        // The choice is stored under its code name, for example "RU", which a later start reads
        // back.
        EXPECT_EQ(prefs.GetString("Language"), Language::NameOf(c.expected));
    }
    // Puts the process environment back for later tests. The loop above uses EXPECT alone, so a
    // failed check still leads here.
    for (size_t i = 0; i < 3; ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
    Language::ResetForTests();
}

}  // namespace
