/*
 * Plays pointer input against the main town and checks which farms receive a tap or a swipe and
 * how many coins the player gains. Ready() prepares a farm and subscribes to its map object, so
 * that events land in the heard list in the order they come. A test turns a farm's world position
 * into a screen point, then sends a press, perhaps a move, and a release, with frames between them
 * so that each is handled in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/FarmFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "entities/components/ComponentMapObjectData.h"
#include "world/GameCamera.h"

namespace {

using Strings = std::vector<std::string>;

// The starting town of the main scene, tapped and swiped through the pointer as a player would.
class TownTapTest : public FarmFixture {
protected:
    TownTapTest() : FarmFixture(Town::Main) {
        engine::FrameStages::Install(*runtime);
        // The input state is static and outlives a test, so it is reset here and again in the
        // destructor.
        engine::Input::Reset();
    }
    ~TownTapTest() override { engine::Input::Reset(); }

    EntityFarm* Farm(const char* name) {
        EntityFarm* found = nullptr;
        // If several entities share the name, the last one decides. A null result is reported but
        // still returned.
        for (const auto& entity : Own().GetEntities(Named(name)))
            found = dynamic_cast<EntityFarm*>(entity.Get());
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A bought and seeded farm holding coins, whose taps and swipes are written down.
    EntityFarm* Ready(const char* name, double coins) {
        EntityFarm* farm = Farm(name);
        EXPECT_TRUE(farm->Buy());
        farm->SetRecipe(farm->ItemsProduced.front().Production);
        farm->AddIncome(coins);
        // The comma operator writes the line and then returns false. The name is captured as a
        // bare pointer, so it must outlive the subscription; the tests pass literals.
        farm->map()->OnSelectFirst.Subscribe(
            [this, name](bool) { return heard.push_back(std::string("tap ") + name), false; });
        farm->map()->OnSwipedFirst.Subscribe(
            [this, name](bool) { return heard.push_back(std::string("swipe ") + name), false; });
        return farm;
    }
    static engine::Vector2 ScreenOf(EntityBase* entity) {
        const engine::Vector3 s =
            GameCamera::Instance()->Camera()->WorldToScreenPoint(entity->ViewObjectWorldPosition());
        return {s.x, s.y};
    }

    Strings heard;
};

TEST_F(TownTapTest, AClickOnAFarmCollectsItsCoinsAndADragOverTwoFarmsSwipesEachWithoutATap) {
    ASSERT_NE(GameCamera::Instance(), nullptr);
    EntityFarm* apple = Ready("farm_apple", 25);
    // Read after Ready(), so whatever Buy() does to the player's coins stays out of the
    // difference.
    const double before = Owned(kCoin);
    const engine::Vector2 at = ScreenOf(apple);
    engine::Input::PressAt(at);
    Frames(1);
    engine::Input::ReleaseAt(at);
    Frames(3);
    EXPECT_EQ(heard, (Strings{"swipe farm_apple", "tap farm_apple"}));
    EXPECT_EQ(Owned(kCoin), before + 25) << "the swipe at the press collected them";
    EXPECT_EQ(apple->CoinsStored, 0);

    heard.clear();
    EntityFarm* grove = Ready("farm_grove", 30);
    // The click above emptied this farm, so it needs new coins for the drag to collect.
    apple->AddIncome(10);
    const double beforeDrag = Owned(kCoin);
    engine::Input::PressAt(at);
    Frames(1);
    engine::Input::MoveTo(ScreenOf(grove));
    Frames(1);
    engine::Input::ReleaseAt(ScreenOf(grove));
    Frames(3);
    EXPECT_EQ(heard, (Strings{"swipe farm_apple", "swipe farm_grove"}));
    EXPECT_EQ(Owned(kCoin), beforeDrag + 10 + 30);
}

}  // namespace
