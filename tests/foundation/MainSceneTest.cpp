/*
 * Loads the main scene from the content directory into a fresh runtime, runs one frame, and then
 * reads the static state that the scene's components have filled in. Device facts and resources
 * are swapped through scope objects, which have to exist before the loader runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/device/DeviceFacts.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "foundation/BundleManager.h"
#include "foundation/Clocks.h"
#include "foundation/CurrentBundle.h"
#include "foundation/Delay.h"
#include "player/GamePricing.h"

// The shipped main scene brings the clock, the dispatcher, the build settings of the Linux build and the gem prices.
TEST(MainSceneTest, HoldsTheClockTheDispatcherAndTheLinuxBuild) {
    engine::FakeDeviceFacts facts;
    // The application facts come from the real system facts, while the other facts keep the fake's
    // own values.
    facts.application = engine::SystemDeviceFacts().Application();
    engine::DeviceScope device(facts);
    // The bundle cache and the clocks are static and outlive a single test, so they are cleared
    // before the scene loads and again at the end.
    CurrentBundle::ResetCache();
    Clocks::Reset();
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope resources{shipped};
    engine::Runtime runtime;
    engine::SceneLoader loader;
    engine::LogCapture log;

    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    runtime.Step(0.016f);
    // Loading and the first frame must not log a single line, not even a warning.
    EXPECT_TRUE(log.Lines().empty());

    ASSERT_TRUE(Clocks::instance);
    EXPECT_EQ(Clocks::instance->ticksPerSecond, 5);
    EXPECT_TRUE(Clocks::instance->UseQuickTime);
    EXPECT_EQ(Clocks::divider, 2'000'000);
    EXPECT_NE(Clocks::QuickTime, 0);
    EXPECT_TRUE(Delay::Queue);

    EXPECT_EQ(BundleManager::platform(), PlatformType::FAKE);
    ASSERT_NE(BundleManager::currentBundle(), nullptr);
    EXPECT_EQ(BundleManager::currentBundle()->bundle, "com.velmora.town");
    ASSERT_NE(BundleManager::adsFullInfo(), nullptr);
    EXPECT_EQ(BundleManager::adsFullInfo()->size(), 1u);
    EXPECT_FALSE(BundleManager::HelpEmail().empty());

    // The gem prices of the sample town.
    ASSERT_NE(GamePricing::instance(), nullptr);
    EXPECT_EQ(GamePricing::instance()->MassDiscountDefault.Formula(), "0.2");
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(30), 1.0);
    // The price stops rising: 1800 and 36000 both cost 10. Only the Lootbox type differs here, at
    // half of that.
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(1800), 10.0);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(36000), 10.0);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(36000, QuestType::Lootbox), 5.0);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(36000, QuestType::None), 10.0);
    EXPECT_DOUBLE_EQ(GamePricing::CoinPrice(5000), 50.0);

    CurrentBundle::ResetCache();
    Clocks::Reset();
}
