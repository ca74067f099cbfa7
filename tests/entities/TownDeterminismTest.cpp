#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "entities/farms/EntityFarm.h"
#include "gui/GUIManager.h"
#include "screens/daily/UIDailyBonus.h"
#include "tests/support/TownWorld.h"

namespace {

using testsupport::TownWorld;

// A town of 200 entities plays 2,000 frames headless: a seeded random source, a calendar that moves with the
// frames and jumps a day at frame 500, and scripted taps on farms and producers. The same script must save the
// same texts in every run, also when the profile is saved and loaded again halfway. The hash below is of the
// save at the end: a change of the game's rules changes it, and the commit that changes it says why.
constexpr const char* kSaveHash = "0674d680a26254678a215a8d970b7d44";
constexpr uint32_t kSeed = 27;
constexpr int kEntities = 200;
constexpr int64_t kFrames = 2000, kJumpAt = 500, kReloadAfter = 1000;

// What a test changes in the grown town before the script plays.
using Change = std::function<void()>;

SaveMap Play(bool reload, const Change& change = {}) {
    TownWorld world(kSeed);
    if (!world.Start()) {
        ADD_FAILURE() << "the main scene did not load";
        return {};
    }
    // The clicker's collectibles are not saved: a load spawns them afresh, at other places and times, so a timer
    // they start would tell a reload apart. The town's rules are what this test is about; the clicker has its own.
    for (engine::Object* root : engine::Runtime::Current().Roots()) {
        if (root->Name() == "Clicker") {
            engine::Runtime::Current().DestroyNow(*root);
            break;
        }
    }
    // The daily building opens its window when its view is built while its reward waits, so a reload opens it
    // where an unbroken run does not; the script never answers it. The town without the window plays the same.
    if (UIDailyBonus* daily = GUIManager::GetWindow<UIDailyBonus>())
        engine::Runtime::Current().DestroyNow(daily->Owner());
    world.Grow(kEntities);
    EXPECT_EQ(TownWorld::Town().GetEntities().size(), static_cast<size_t>(kEntities));
    if (change) change();
    world.Play(0, kReloadAfter, kJumpAt);
    const int64_t next = world.PlayUntilSecond(kReloadAfter);
    world.ClearDrops();
    // Both runs save here, so that the first save of the new day (which keeps no clicker timer) falls at the same
    // moment in each; only one of them then loads what it saved.
    EXPECT_FALSE(world.Save().Empty());
    if (reload) {
        EXPECT_TRUE(world.Reload());
    }
    world.Play(next, kFrames);
    return world.Save();
}

TEST(TownDeterminismTest, TheSameScriptSavesTheSameTownTwiceAndAcrossAReload) {
    const SaveMap first = Play(false);
    ASSERT_FALSE(first.Empty());
    const SaveMap second = Play(false);
    const SaveMap reloaded = Play(true);
    EXPECT_EQ(TownWorld::Canonical(second), TownWorld::Canonical(first));
    EXPECT_EQ(TownWorld::Canonical(reloaded), TownWorld::Canonical(first));
    EXPECT_EQ(TownWorld::Hash(first), kSaveHash) << "the game's rules changed what this town saves";
}

TEST(TownDeterminismTest, OneFarmsOtherCycleLengthChangesTheSave) {
    const SaveMap changed = Play(false, [] {
        // An automated farm: a manual one stops after the cycle it runs, and the save of its idle state does not
        // tell how long that cycle took.
        for (const auto& entity : TownWorld::Town().GetEntities()) {
            if (auto* farm = dynamic_cast<EntityFarm*>(entity.Get());
                farm && farm->IsActive() && farm->IsProductionLooped) {
                farm->Duration(farm->Duration() + 1.0f);
                return;
            }
        }
    });
    ASSERT_FALSE(changed.Empty());
    EXPECT_NE(TownWorld::Hash(changed), kSaveHash);
}

}  // namespace
