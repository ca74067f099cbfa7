#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "tests/support/DailyReward.h"
#include "world/ClickerSavedata.h"
#include "world/GameCamera.h"
#include "world/clicker/ClickerArea.h"
#include "world/clicker/ClickerManager.h"
#include "world/clicker/ClickerObject.h"
#include "world/clicker/ClickerObjectAnimal.h"

namespace {

// The sample town's clicker: "Meadow critters" (group 1, due at once) fill the meadow; "Lost planks" (group 2,
// due 30 s into the run) wait for the orchard. Every draw takes the low end of its range, so the fill waits half
// a second and the meadow's routine walks its pairs in their authored order.
class ClickerSampleTownTest : public FarmFixture {
protected:
    ClickerSampleTownTest() : FarmFixture(Town::Main) {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        clicker = ClickerManager::Instance();
        if (clicker) {
            meadow = (*clicker)[0];
            orchard = (*clicker)[1];
            critters = clicker->FindGroup<ClickerManager::PrefabGroup>(1).get();
            planks = clicker->FindGroup<ClickerManager::PrefabGroup>(2).get();
        }
    }
    ~ClickerSampleTownTest() override { engine::Input::Reset(); }

    double Now() const { return runtime->Time().Time(); }
    // Frames of a second until the engine clock reaches `time`.
    void Until(double time) {
        while (Now() < time)
            Frames(1, 1.0f);
    }
    void TapAt(const ClickerObject& object) {
        const engine::Vector3 s = GameCamera::Instance()->Camera()->WorldToScreenPoint(
            object.GetTransform().Position() + engine::Vector3(0.0f, 0.5f, 0.0f));
        engine::Input::PressAt({s.x, s.y});
        Frames(1);
        engine::Input::ReleaseAt({s.x, s.y});
        Frames(1);
    }
    double TimerOf(const ClickerManager::ClickerGroup* group) const {
        for (const auto& click : Player::Current()->Clickers->clicksList)
            if (click.Group.lock().get() == group) return click.NextDecrease;
        return -100.0;
    }

    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    ClickerManager* clicker = nullptr;
    ClickerArea* meadow = nullptr;
    ClickerArea* orchard = nullptr;
    ClickerManager::PrefabGroup* critters = nullptr;
    ClickerManager::PrefabGroup* planks = nullptr;
    // The town's daily window would open two seconds in, over the collectibles.
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(ClickerSampleTownTest, TheMeadowFillsATapPaysAndTheGroupsComeBackOnTheirTimers) {
    ASSERT_NE(clicker, nullptr);
    ASSERT_NE(meadow, nullptr);
    ASSERT_NE(orchard, nullptr);
    ASSERT_NE(critters, nullptr);
    ASSERT_NE(planks, nullptr);
    ASSERT_NE(GameCamera::Instance(), nullptr);

    // 1. The group due at once fills its area after the load; the other only started its timer.
    Until(Now() + 6.0);
    EXPECT_EQ(meadow->Count(), 5);
    EXPECT_EQ(critters->Usages, 5);
    EXPECT_EQ(orchard->Count(), 0);
    EXPECT_DOUBLE_EQ(TimerOf(planks), 30.0);

    // The animals go by themselves in time; a prop stays for the tap.
    ClickerObject* prop = nullptr;
    for (ClickerObject* object : meadow->Objects())
        if (!dynamic_cast<ClickerObjectAnimal*>(object)) prop = object;
    ASSERT_NE(prop, nullptr);
    for (ClickerObject* object : meadow->Objects())
        if (auto* animal = dynamic_cast<ClickerObjectAnimal*>(object)) animal->Hide();
    const int left = meadow->Count();

    // 2. A tap through the clicker layer pays the drawn reward and the prop goes back to the pool.
    const double before = Owned(kPlank);
    engine::SpawnPool* pool = clicker->Pool();
    ASSERT_NE(pool, nullptr);
    const std::vector<ClickerObject*> out = meadow->Objects();
    TapAt(*prop);
    EXPECT_EQ(Owned(kPlank), before + 5);
    ASSERT_EQ(meadow->Count(), left - 1);
    // The props stand on one spot (every draw is the lowest), so the tap takes the one in front.
    const std::vector<ClickerObject*> stayed = meadow->Objects();
    for (ClickerObject* object : out)
        if (std::find(stayed.begin(), stayed.end(), object) == stayed.end()) prop = object;
    EXPECT_FALSE(prop->IsClickable());
    const double tapped = Now();
    EXPECT_NEAR(TimerOf(critters), tapped + 60.0, 0.1);
    EXPECT_TRUE(pool->IsSpawned(prop->Owner())) << "squashing";
    Frames(15, 0.1f);
    EXPECT_TRUE(pool->IsSpawned(prop->Owner())) << "the click state plays a second, then the squash a second";
    Frames(10, 0.1f);
    EXPECT_FALSE(pool->IsSpawned(prop->Owner())) << "back in the pool";

    // 4. The second group waits for the engine clock's 30 s, then comes at the next ten-second check.
    Until(29.0);
    EXPECT_EQ(orchard->Count(), 0);
    Until(41.0);
    EXPECT_GT(orchard->Count(), 0);
    EXPECT_GT(planks->Usages, 0);

    // 3. The meadow comes back at the first check after the restore time.
    const double due = TimerOf(critters);
    const int waiting = meadow->Count();
    Until(due - 1.0);
    EXPECT_EQ(meadow->Count(), waiting) << "not before the timer runs out";
    Until(due + 12.0);
    EXPECT_GT(meadow->Count(), waiting);
}

}  // namespace
