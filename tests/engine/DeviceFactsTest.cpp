/*
 * Checks where the engine gets its facts about the device: a scope puts a fake in place of the
 * system's facts and takes it away again, and the system's own facts are built from the
 * application, the machine and the environment. The tests that build the system facts first point
 * the data folder at a temporary one, because the installation's identifier is kept there. The
 * language test changes the environment of the whole process, so it saves the locale variables
 * before and puts them back after.
 */
#include "engine/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "IoTempFolder.h"
#include "engine/io/DataFolder.h"

using namespace engine;

TEST(DeviceFactsTest, ScopeInstallsFakeAndRestoresTheSystem) {
    // The address is kept, not a copy, so the last check proves that the very same object is back
    // and not just one with equal values.
    const DeviceFacts* system = &Device::Facts();
    EXPECT_FALSE(system->Numbers().decimalSeparator.empty());
    {
        // The scope refers to the fake, so the fake is declared first and outlives it.
        FakeDeviceFacts fake;
        fake.numbers.decimalSeparator = ",";
        fake.application.identifier = "com.example.test";
        DeviceScope scope(fake);
        EXPECT_EQ(Device::Facts().Numbers().decimalSeparator, ",");
        EXPECT_EQ(Device::Facts().Application().identifier, "com.example.test");
    }
    EXPECT_EQ(&Device::Facts(), system);
}

TEST(DeviceFactsTest, TheLinuxBuildReportsItselfAndTheMachine) {
    IoTempFolder folder;
    // Has to be in place before the facts are built, so that the identifier ends up in the folder
    // this test reads.
    DataFolderScope scope(folder.Path());
    const SystemDeviceFacts facts;
    EXPECT_EQ(facts.Application().identifier, "com.velmora.town");
    EXPECT_EQ(facts.Application().version, "1.0");
    EXPECT_EQ(facts.Application().storeNumber, 12);
    const HardwareInfo& hardware = facts.Hardware();
    EXPECT_EQ(hardware.kind, "Desktop");
    EXPECT_GT(hardware.systemMemoryMB, 0);
    EXPECT_FALSE(hardware.operatingSystem.empty());
    EXPECT_FALSE(hardware.language.empty());
    // The unique identifier is this installation's own, kept in the data folder.
    EXPECT_EQ(hardware.uniqueIdentifier, IoTempFolder::Read(folder / "ids/udid"));
}

TEST(DeviceFactsTest, TheDeviceLanguageComesFromTheLocaleEnvironment) {
    // One locale setting and the facts expected from it. Chinese is the case where the region
    // decides the language, while the culture stays "zh" for both. With no locale, or with "C" or
    // "POSIX", the culture is "iv"; an unknown language keeps its own code, as "xx" does.
    struct Case {
        const char* variable;
        const char* value;  // nullptr: nothing set
        SystemLanguage language;
        const char* name;
        const char* culture;
    } cases[] = {
        {"LANG", "ru_RU.UTF-8", SystemLanguage::Russian, "Russian", "ru"},
        {"LANG", "pt_BR.UTF-8", SystemLanguage::Portuguese, "Portuguese", "pt"},
        {"LANG", "en_GB.UTF-8", SystemLanguage::English, "English", "en"},
        {"LANG", "zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh"},
        {"LANG", "zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh"},
        {"LANG", "sr_RS@latin", SystemLanguage::SerboCroatian, "SerboCroatian", "sr"},
        {"LANG", "xx_YY", SystemLanguage::Unknown, "Unknown", "xx"},
        {"LANG", "C", SystemLanguage::Unknown, "Unknown", "iv"},
        {"LANG", "C.UTF-8", SystemLanguage::Unknown, "Unknown", "iv"},
        {"LANG", "POSIX", SystemLanguage::Unknown, "Unknown", "iv"},
        {"LANG", nullptr, SystemLanguage::Unknown, "Unknown", "iv"},
        // LC_ALL before LC_MESSAGES before LANG.
        {"LC_MESSAGES", "de_DE.UTF-8", SystemLanguage::German, "German", "de"},
        {"LC_ALL", "uk_UA.UTF-8", SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The optional keeps a variable that was not set apart from one set to an empty text, so each
    // can be put back as it was.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    IoTempFolder folder;
    DataFolderScope scope(folder.Path());
    for (const Case& c : cases) {
        // All three are cleared, since an LC_ALL from the machine running the tests would win over
        // the variable under test.
        for (const char* name : names)
            ::unsetenv(name);
        // The later cases keep LANG at Russian underneath, so the order of the variables shows.
        if (std::string(c.variable) != "LANG") ::setenv("LANG", "ru_RU.UTF-8", 1);
        if (c.value) ::setenv(c.variable, c.value, 1);
        // Built anew for each case, after the environment has been set. For LC_MESSAGES with de_DE
        // over LANG with ru_RU it must say German.
        const SystemDeviceFacts facts;
        const HardwareInfo& hardware = facts.Hardware();
        EXPECT_EQ(hardware.systemLanguage, c.language) << (c.value ? c.value : "nothing");
        EXPECT_EQ(static_cast<int>(hardware.systemLanguage), static_cast<int>(c.language));
        EXPECT_EQ(hardware.language, c.name) << (c.value ? c.value : "nothing");
        EXPECT_EQ(hardware.cultureName, c.culture) << (c.value ? c.value : "nothing");
    }
    // The checks above are EXPECTs, which go on after a failure, so a wrong language does not keep
    // the environment from being put back.
    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // The numbers the language table of the game relies on.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
}
