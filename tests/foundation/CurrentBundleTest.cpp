/*
 * Checks that the application's facts are read from a fake device and then kept, that the platform
 * follows the reported store until it is set, and that the full info text matches a stored fixture
 * byte for byte. The values under test are reached through static calls and cached, so SetUp drops
 * the caches before each test and TearDown drops them again. A test steers the outcome by changing
 * `facts`, which the installed device scope is built on, before or after the first read.
 */
#include "foundation/CurrentBundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/device/DeviceFacts.h"
#include "engine/io/DataFolder.h"
#include "gui/Language.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "tests/engine/IoTempFolder.h"

namespace {

// Read in binary, so the \r\n line ends of the fixtures reach the comparison unchanged on every
// platform. A file that can't be opened gives an empty string and shows up as a failed comparison.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(TOWN_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A phone with known facts, a known installation id and no social login.
class CurrentBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        facts.application = {"com.velmora.town", "1.4", "Town", 1};
        facts.hardware.model = "Pixel 7";
        facts.hardware.name = "Kim's phone";
        facts.hardware.kind = "Handheld";
        facts.hardware.systemMemoryMB = 7633;
        facts.hardware.graphicsMemoryMB = 1024;
        facts.hardware.operatingSystem = "Android OS 13 / API-33";
        facts.hardware.processorType = "ARMv8 AArch64";
        facts.hardware.processorFrequencyMHz = 2850;
        facts.hardware.language = "Russian";
        facts.hardware.engineVersion = "town-engine 1.0";
        facts.hardware.installerName = "com.android.vending";
        facts.hardware.installMode = "Store";
        facts.hardware.uniqueIdentifier = "5d41402abc4b2a76b9719d911017c592";
        folder.Write("ids/imei", "00112233445566778899aabbccddeeff");
        // Dropped only after the facts and the id file are in place, so the next read finds them
        // and not an earlier test's values.
        CurrentBundle::ResetCache();
        NativeTools::ResetCache();
        SocialManager::SetId("");
        Language::SetCurrentLanguage(LanguageCode::RU);
    }
    void TearDown() override {
        CurrentBundle::ResetCache();
        NativeTools::ResetCache();
        Language::SetCurrentLanguage(LanguageCode::N);
    }

    // Declared before `device`, which is built from it: members are destroyed in reverse order, so
    // the facts outlive the scope. `folder` and `data` stand in the same relation.
    engine::FakeDeviceFacts facts;
    engine::DeviceScope device{facts};
    IoTempFolder folder;
    engine::DataFolderScope data{folder.Path()};
};

TEST_F(CurrentBundleTest, ReadsTheApplicationOnceAndAsksAgainWhileEmpty) {
    facts.application.identifier = "";
    EXPECT_EQ(CurrentBundle::identifier(), "");
    facts.application.identifier = "com.velmora.town";
    EXPECT_EQ(CurrentBundle::identifier(), "com.velmora.town");
    CurrentBundle::CacheValues();
    // All three values were kept by CacheValues, so changing the device from here on no longer
    // shows.
    facts.application = {"other", "9.9", "Other", 2};
    EXPECT_EQ(CurrentBundle::identifier(), "com.velmora.town");
    EXPECT_EQ(CurrentBundle::version(), "1.4");
    EXPECT_EQ(CurrentBundle::name(), "Town");
}

TEST_F(CurrentBundleTest, PlatformIsTheReportedStoreUntilSet) {
    facts.application.storeNumber = 2;
    EXPECT_EQ(CurrentBundle::platform(), PlatformType::AMAZON);
    // The first answer, AMAZON for store number 2, is kept, so the change to 1 goes unseen; only
    // SetPlatform replaces it.
    facts.application.storeNumber = 1;
    EXPECT_EQ(CurrentBundle::platform(), PlatformType::AMAZON);
    CurrentBundle::SetPlatform(PlatformType::IOS);
    EXPECT_EQ(CurrentBundle::platform(), PlatformType::IOS);
}

TEST_F(CurrentBundleTest, FullInfoIsByteExact) {
    CurrentBundle::SetRevision(3);
    EXPECT_EQ(CurrentBundle::fullInfo(), Fixture("bundle/fullInfo.txt"));
}

TEST_F(CurrentBundleTest, FullInfoShowsTheRevisionsQualityAndTheSocialId) {
    CurrentBundle::SetRevision(4);
    SocialManager::SetId("10203040");
    std::string expected = Fixture("bundle/fullInfo.txt");
    auto replace = [&expected](const std::string& from, const std::string& to) {
        const size_t at = expected.find(from);
        // ASSERT_NE leaves only the lambda, so after a failed search the test still runs on to its
        // final comparison.
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    // The fixture holds revision 3, which reads LOW; revision 4 changes the number and also turns
    // the quality into HIGH.
    replace("v.1.4(3)LOW", "v.1.4(4)HIGH");
    replace("FBID: n/c\r\n", "FBID: 10203040\r\n");
    EXPECT_EQ(CurrentBundle::fullInfo(), expected);
    SocialManager::SetId("");
}

}  // namespace
