#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/EntityData.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "tests/support/TownWorld.h"
#include "tests/world/walkers/WalkersFixture.h"
#include "world/walkers/CarsAnimator.h"
#include "world/walkers/CarsController.h"
#include "world/walkers/Helicopter.h"
#include "world/walkers/UnitPathBehaviour.h"
#include "world/walkers/UnitPathPosition.h"
#include "world/walkers/Vehicle.h"

namespace {

constexpr float kDelta = 0.1f;

using walkertest::AllOf;

// The depot's truck drives home by its clip's event; at home a tap selects the depot and leaves its camera focus
// as it was, while a tap on the helicopter in the air does nothing.
TEST(TownVehiclesTest, TheDepotsTruckComesHomeAndATapOnItSelectsTheDepotWithoutMovingTheCamera) {
    testsupport::TownWorld world(7);
    ASSERT_TRUE(world.Start());
    Vehicle* truck = Vehicle::Vehicles[typeid(Vehicle)].Get();
    auto* helicopter = dynamic_cast<Helicopter*>(Vehicle::Vehicles[typeid(Helicopter)].Get());
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(helicopter, nullptr);
    EXPECT_TRUE(Helicopter::Loaded);
    EntityBase* depot = truck->Owner.Get();
    ASSERT_NE(depot, nullptr);
    ASSERT_NE(depot->GetEntityData(), nullptr);
    EXPECT_EQ(depot->GetEntityData()->id, 40);
    EXPECT_EQ(helicopter->Owner.Get(), depot);

    for (int frame = 0; frame < 100 && !truck->Available; ++frame)
        world.Frame(kDelta);
    ASSERT_TRUE(truck->Available);

    ComponentMapObjectData* map = depot->GetData<ComponentMapObjectData>();
    ASSERT_NE(map, nullptr);
    std::vector<bool> focusWhileSelected;
    map->OnSelectSecond.Subscribe([&](bool) { focusWhileSelected.push_back(map->FocusOnTap); });
    const bool focus = map->FocusOnTap;
    truck->OnTap();
    EXPECT_EQ(focusWhileSelected, std::vector<bool>{false});
    EXPECT_EQ(map->FocusOnTap, focus);

    // The helicopter leaves at eight seconds into its round; in the air it is not to be tapped.
    for (int frame = 0; frame < 200 && (helicopter->Available || !helicopter->IsGoingOut); ++frame)
        world.Frame(kDelta);
    ASSERT_TRUE(helicopter->IsGoingOut);
    helicopter->OnTap();
    EXPECT_EQ(focusWhileSelected.size(), 1u);
    for (int frame = 0; frame < 100 && !helicopter->Available; ++frame)
        world.Frame(kDelta);
    EXPECT_TRUE(helicopter->Available);
    EXPECT_FALSE(helicopter->IsGoingOut);
}

// The starting town has three farms for sale: once they are bought and growing, one car drives the loop behind
// the town; two more farms bring the second.
TEST(TownVehiclesTest, TheTownsCarsComeWithItsFarmsAndDriveBetweenTheirAreas) {
    testsupport::TownWorld world(11);
    ASSERT_TRUE(world.Start());
    const std::vector<CarsController*> controllers = AllOf<CarsController>(world.Runtime());
    ASSERT_EQ(controllers.size(), 1u);
    CarsController& traffic = *controllers[0];
    ASSERT_EQ(traffic.Animators.size(), 2u);
    CarsAnimator& red = *traffic.Animators[0];
    CarsAnimator& blue = *traffic.Animators[1];
    EXPECT_FALSE(red.IsMoving || blue.IsMoving);

    Player::Current()->Items->AddItem(0, 1e6);
    std::vector<EntityFarm*> farms;
    for (const auto& entity : testsupport::TownWorld::Town().GetEntities())
        if (auto* farm = dynamic_cast<EntityFarm*>(entity.Get())) farms.push_back(farm);
    ASSERT_EQ(farms.size(), 3u);
    for (EntityFarm* farm : farms) {
        ASSERT_TRUE(farm->Buy());
        farm->SetRecipe(farm->ItemsProduced.front().Production);
    }
    ASSERT_EQ(EntityFarmSettings::ActiveUpgradeableCount(), 3);
    EXPECT_EQ(traffic.activeCarsCount, 1);
    EXPECT_TRUE(red.IsMoving);
    EXPECT_FALSE(blue.IsMoving);

    std::vector<const UnitPathPosition*> reached;
    for (int frame = 0; frame < 300; ++frame) {
        world.Frame(kDelta);
        for (const auto& ref : traffic.Path->Path.Nodes) {
            const UnitPathPosition* area = ref.Get();
            if (engine::Vector3::Distance(red.GetTransform().Position(), area->Center()) < 1e-3f &&
                (reached.empty() || reached.back() != area))
                reached.push_back(area);
        }
    }
    // Thirty seconds at 1.5 a second, back and forth along the road's legs of 5, 3 and 2: four areas and more.
    EXPECT_GE(reached.size(), 4u);
    EXPECT_TRUE(red.animator->Owner().ActiveSelf());
}

}  // namespace
