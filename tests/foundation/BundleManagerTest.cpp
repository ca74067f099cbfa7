/*
 * Checks how the running build finds its own entry in an authored bundle list, by identifier and
 * platform together, and what the static getters answer from it. The platform comes from the store
 * number in the device facts unless the manager forces one or CurrentBundle is given one. Two
 * pieces of state are shared by all the getters: the live manager in the scene and the platform
 * cached in CurrentBundle. The cache is therefore cleared around each test and again whenever the
 * facts change.
 */
#include "foundation/BundleManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/device/DeviceFacts.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "foundation/CurrentBundle.h"

namespace {

// A build of com.velmora.town from the Android store, and a scene to put a manager in.
class BundleManagerTest : public ::testing::Test {
protected:
    // The last value is the store number: 1 reads as ANDROID here, and 2 as AMAZON further down.
    void SetUp() override {
        facts.application = {"com.velmora.town", "1.4", "Town", 1};
        CurrentBundle::ResetCache();
    }
    void TearDown() override { CurrentBundle::ResetCache(); }

    // A manager with the authored settings of `json`, woken in the scene.
    BundleManager& Manager(const std::string& json) {
        engine::Object* object = engine::Object::Create("Build");
        // The object stays inactive while the component is added and filled, so the manager wakes
        // with its authored values already in place.
        object->SetActive(false);
        BundleManager* manager = object->AddComponent<BundleManager>();
        // Not an ASSERT, because fatal assertions return nothing and this method has to return a
        // reference.
        EXPECT_TRUE(engine::AuthoredFields::Overwrite(*manager, json)) << json;
        object->SetActive(true);
        return *manager;
    }

    // Declaration order matters: the scope refers to the facts, and the runtime, built last, is
    // torn down first while both still stand.
    engine::FakeDeviceFacts facts;
    engine::DeviceScope device{facts};
    engine::Runtime runtime;
};

// Two entries share the identifier and differ only in platform, so a match by name alone could not
// tell them apart. Platforms appear both as names and as a number, and the double space in
// AdsKeywords is deliberate.
constexpr const char* kTwoStores = R"({
    "helpEmail": "help@example.com", "facebookLink": "https://example.com/town", "facebookID": "town",
    "postImage": "https://example.com/post.png",
    "bundleList": [
        {"bundle": "com.velmora.town", "platform": "ANDROID", "MarketAppID": "android-id", "AdsKeywords": "farm  town",
         "PlacementsData": [{"providerName": "GoogleAds", "placementID": "p1", "expectedCPM": 2.5}]},
        {"bundle": "com.velmora.town", "platform": "AMAZON", "MarketAppID": "amazon-id"},
        {"bundle": "com.velmora.other", "platform": 1, "MarketAppID": "other-id"}
    ]})";

TEST_F(BundleManagerTest, WithoutAManagerThePlatformIsAGuess) {
    engine::LogCapture log;
    EXPECT_EQ(BundleManager::instance(), nullptr);
    EXPECT_EQ(BundleManager::platform(), PlatformType::ANDROID);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Possible wrong platform"}));
    EXPECT_EQ(BundleManager::currentBundle(), nullptr);
    EXPECT_EQ(BundleManager::MarketAppID(), "");
    EXPECT_EQ(BundleManager::AdsKeywords(), std::nullopt);
    EXPECT_EQ(BundleManager::adsFullInfo(), nullptr);
    EXPECT_EQ(BundleManager::forumLink(), "");
    EXPECT_EQ(BundleManager::HelpEmail(), "");
    EXPECT_FALSE(BundleManager::isValidID("com.velmora.town"));
    // Needs no manager: the identifier comes from the device facts and the link takes the Android
    // form.
    EXPECT_EQ(BundleManager::AppLink(), "market://details?id=com.velmora.town");
}

TEST_F(BundleManagerTest, TheEntryOfTheRunningBuildMatchesItsPlatform) {
    const BundleManager& manager = Manager(kTwoStores);
    EXPECT_EQ(BundleManager::instance(), &manager);
    EXPECT_EQ(BundleManager::platform(), PlatformType::ANDROID);
    EXPECT_EQ(BundleManager::MarketAppID(), "android-id");
    // Whatever name is asked for, the running build's entry answers.
    ASSERT_NE(BundleManager::findBundle("com.velmora.other"), nullptr);
    EXPECT_EQ(BundleManager::findBundle("com.velmora.other")->MarketAppID, "android-id");
    // Follows from the same rule: any name is valid once the running build has an entry, while the
    // test above, with no manager, refuses even the right name.
    EXPECT_TRUE(BundleManager::isValidID("anything"));
    EXPECT_FALSE(BundleManager::isAmazon());
    ASSERT_NE(BundleManager::adsFullInfo(), nullptr);
    ASSERT_EQ(BundleManager::adsFullInfo()->size(), 1u);
    EXPECT_EQ((*BundleManager::adsFullInfo())[0].placementID, "p1");
    EXPECT_FLOAT_EQ((*BundleManager::adsFullInfo())[0].expectedCPM, 2.5f);
    // The text is split at each single space, so "farm  town" gives an empty keyword in the
    // middle.
    EXPECT_EQ(BundleManager::AdsKeywords(), (std::vector<std::string>{"farm", "", "town"}));
    EXPECT_EQ(BundleManager::forumLink(), "https://example.com/town");
    EXPECT_EQ(BundleManager::forumLinkShort(), "town");
    EXPECT_EQ(BundleManager::PostImage(), "https://example.com/post.png");
    EXPECT_EQ(BundleManager::HelpEmail(), "help@example.com");
    EXPECT_EQ(BundleManager::AppLink(), "market://details?id=com.velmora.town");

    // The same manager now answers from its other entry. Without the reset the cached ANDROID
    // would still be used.
    facts.application.storeNumber = 2;
    CurrentBundle::ResetCache();
    EXPECT_EQ(BundleManager::MarketAppID(), "amazon-id");
    EXPECT_TRUE(BundleManager::isAmazon());
    EXPECT_EQ(BundleManager::AppLink(), "amzn://apps/android?p=com.velmora.town");
}

TEST_F(BundleManagerTest, AForcedPlatformWinsOverTheStore) {
    Manager(R"({"ForcePlatform": "AMAZON", "bundleList": [{"bundle": "com.velmora.town", "platform": "ANDROID"}]})");
    EXPECT_EQ(BundleManager::platform(), PlatformType::AMAZON);
    // No (identifier, AMAZON) entry: the Android store's link.
    EXPECT_EQ(BundleManager::currentBundle(), nullptr);
    EXPECT_EQ(BundleManager::AppLink(), "market://details?id=com.velmora.town");
}

TEST_F(BundleManagerTest, AForcedPlatformWithItsEntryLinksToItsStore) {
    Manager(R"({"ForcePlatform": "AMAZON", "bundleList": [{"bundle": "com.velmora.town", "platform": "AMAZON"}]})");
    EXPECT_EQ(BundleManager::platform(), PlatformType::AMAZON);
    EXPECT_EQ(BundleManager::AppLink(), "amzn://apps/android?p=com.velmora.town");
    // A platform set by hand wins even over the forced one.
    CurrentBundle::SetPlatform(PlatformType::ANDROID);
    EXPECT_EQ(BundleManager::platform(), PlatformType::ANDROID);
}

TEST_F(BundleManagerTest, OtherGamesAreCheckedEverywhereButOnIos) {
    // The rotating list is consulted only once the platform is IOS; before that any name passes.
    Manager(R"({"bundleList": [{"bundle": "com.velmora.town", "platform": "IOS", "RotatingBundles": ["com.a"]}]})");
    EXPECT_TRUE(BundleManager::CanCheckApp("com.anything"));  // the store says ANDROID
    CurrentBundle::SetPlatform(PlatformType::IOS);
    EXPECT_TRUE(BundleManager::CanCheckApp("com.a"));
    EXPECT_FALSE(BundleManager::CanCheckApp("com.b"));
}

TEST_F(BundleManagerTest, TheFirstManagerToWakeIsKept) {
    engine::Object* inactive = engine::Object::Create("Inactive");
    inactive->SetActive(false);
    inactive->AddComponent<BundleManager>();
    EXPECT_EQ(BundleManager::instance(), nullptr);  // only live managers are found

    engine::Object* first = engine::Object::Create("First");
    BundleManager* kept = first->AddComponent<BundleManager>();
    engine::Object::Create("Second")->AddComponent<BundleManager>();
    EXPECT_EQ(BundleManager::instance(), kept);

    // Destroyed at once, so the next lookup cannot return it.
    engine::DestroyNow(first);
    // The kept one is gone: the scene is searched again.
    ASSERT_NE(BundleManager::instance(), nullptr);
    // The search passes over "Inactive", although it was created before "Second".
    EXPECT_EQ(BundleManager::instance()->Owner().Name(), "Second");
}

}  // namespace
