#include "services/device/NativeTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/log/Log.h"
#include "engine/phone/FakePhoneDevice.h"
#include "tests/engine/IoTempFolder.h"

namespace {

TEST(NativeToolsTest, TheDeviceIdIsThisInstallationsOwnAndReadOnce) {
    IoTempFolder folder;
    std::string first;
    {
        engine::DataFolderScope data(folder.Path());
        NativeTools::ResetCache();
        first = NativeTools::IMEI();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(IoTempFolder::Read(folder / "ids/imei"), first);
    }
    // Kept for the run, wherever the data folder points afterwards.
    IoTempFolder other;
    engine::DataFolderScope data(other.Path());
    EXPECT_EQ(NativeTools::IMEI(), first);
    // With the cache dropped, the next call turns to the second folder, which holds no id yet.
    NativeTools::ResetCache();
    EXPECT_NE(NativeTools::IMEI(), first);
    NativeTools::ResetCache();
}

// The bridge over a scripted phone, from a clean state.
class NativeToolsPhoneTest : public ::testing::Test {
protected:
    NativeToolsPhoneTest() {
        NativeTools::ResetCache();
        NativeTools::quitRequests = 0;
        NativeTools::lastOpenedURL.clear();
        phone.installed = {"com.android.chrome", "com.velmora.farmstead", "com.velmora.bakery"};
        phone.notLaunchable = {"com.velmora.bakery"};
    }
    ~NativeToolsPhoneTest() override {
        NativeTools::ResetCache();
        NativeTools::quitRequests = 0;
        NativeTools::lastOpenedURL.clear();
    }

    engine::FakePhoneDevice phone;
    engine::PhoneDeviceScope usePhone{phone};
};

TEST_F(NativeToolsPhoneTest, AnEmptyDeviceIdIsAskedForAgainAndAGivenOneIsKept) {
    phone.deviceId = "";
    EXPECT_EQ(NativeTools::IMEI(), "");
    EXPECT_EQ(NativeTools::IMEI(), "");
    EXPECT_EQ(phone.deviceIdReads, 2) << "an empty answer counts as not read";
    phone.deviceId = "android-7f3a";
    EXPECT_EQ(NativeTools::IMEI(), "android-7f3a");
    phone.deviceId = "another";
    EXPECT_EQ(NativeTools::IMEI(), "android-7f3a");
    EXPECT_EQ(phone.deviceIdReads, 3);
}

TEST_F(NativeToolsPhoneTest, TheListIsReadOnceUntilFinalizeAndAnEmptyListHasNothing) {
    EXPECT_TRUE(NativeTools::CheckPackageAppIsPresent("com.velmora.farmstead", false));
    EXPECT_FALSE(NativeTools::CheckPackageAppIsPresent("com.velmora.orchard", false));
    EXPECT_TRUE(NativeTools::CheckPackageAppIsPresent("com.android.chrome", false));
    EXPECT_EQ(phone.installedReads, 1);
    EXPECT_TRUE(phone.launched.empty()) << "a question without launch starts nothing";

    NativeTools::CheckPackageAppIsPresentFinalize();
    phone.installed.clear();
    EXPECT_FALSE(NativeTools::CheckPackageAppIsPresent("com.velmora.farmstead", false));
    EXPECT_EQ(phone.installedReads, 2) << "read again after finalize";
    NativeTools::CheckPackageAppIsPresentFinalize();
}

TEST_F(NativeToolsPhoneTest, ALaunchThatFailsEndsTheSearchWithFalseAndAWarning) {
    engine::LogCapture log;
    EXPECT_TRUE(NativeTools::CheckPackageAppIsPresent("com.velmora.farmstead", true));
    EXPECT_FALSE(NativeTools::CheckPackageAppIsPresent("com.velmora.bakery", true));
    EXPECT_EQ(phone.launched, std::vector<std::string>{"com.velmora.farmstead"});
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{
                  "The application com.velmora.bakery did not start: the application cannot be started"});
    NativeTools::CheckPackageAppIsPresentFinalize();
}

TEST_F(NativeToolsPhoneTest, OpenAppOrLinkLaunchesAnInstalledAppElseOpensTheLinkAndAlwaysLetsTheListGo) {
    struct Case {
        const char* id;
        bool launched;
    };
    const std::string store = "market://details?id=";
    int reads = 0;
    for (const Case& c :
         {Case{"com.velmora.farmstead", true}, Case{"com.velmora.orchard", false}, Case{"com.velmora.bakery", false}}) {
        phone.launched.clear();
        phone.openedLinks.clear();
        NativeTools::OpenAppOrLink(c.id, store + c.id);
        EXPECT_EQ(phone.launched.size(), c.launched ? 1u : 0u) << c.id;
        EXPECT_EQ(phone.openedLinks, c.launched ? std::vector<std::string>{} : std::vector{store + c.id}) << c.id;
        EXPECT_EQ(phone.installedReads, ++reads) << c.id;
        // Finalized: the next question reads the list again.
        NativeTools::CheckPackageAppIsPresent(c.id, false);
        EXPECT_EQ(phone.installedReads, ++reads) << c.id << " was not finalized";
        NativeTools::CheckPackageAppIsPresentFinalize();
    }
    EXPECT_EQ(NativeTools::lastOpenedURL, store + "com.velmora.bakery");
}

TEST_F(NativeToolsPhoneTest, LeavingMovesTheGameToTheBackground) {
    NativeTools::QuitApplication();
    EXPECT_EQ(phone.backgroundMoves, 1);
    EXPECT_EQ(NativeTools::quitRequests, 1);
}

}  // namespace
