#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/SpawnPool.h"
#include "entities/EntitiesController.h"
#include "entities/farms/EntityFarm.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "screens/boiler/UIBoiler.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "tests/support/DailyReward.h"
#include "tests/support/TownWorld.h"

// The sample town headless with its boiler overlay. The town's three farms (apple, orchard, grove) stand for sale
// in a new profile; a test seeds the ones that are to produce.
class BoilerOverlayFixture : public ::testing::Test {
protected:
    BoilerOverlayFixture() {
        EXPECT_TRUE(world.Start());
        Frames(10);
    }

    void Frames(int count, float delta = testsupport::TownWorld::kDelta) {
        for (int i = 0; i < count; ++i)
            world.Frame(delta);
    }
    // Frames of `delta` until the game time has moved on by `seconds`.
    void Seconds(float seconds, float delta = testsupport::TownWorld::kDelta) {
        Frames(static_cast<int>(seconds / delta + 0.5f), delta);
    }

    static UIBoilerOverlay& Overlay() { return *GUIManager::GetWindow<UIBoilerOverlay>(); }
    static std::vector<EntityFarm*> TownFarms() {
        std::vector<EntityFarm*> farms;
        for (const auto& entity : testsupport::TownWorld::Town().GetEntities())
            if (auto* farm = dynamic_cast<EntityFarm*>(entity.Get())) farms.push_back(farm);
        return farms;
    }
    // The first `count` farms of the town bought and seeded; the others stay for sale.
    static std::vector<EntityFarm*> Producing(size_t count) {
        std::vector<EntityFarm*> farms = TownFarms();
        EXPECT_GE(farms.size(), count);
        Player::Current()->Items->AddItem(testsupport::TownWorld::kCoin, 1e6);
        std::vector<EntityFarm*> seeded;
        for (size_t i = 0; i < farms.size(); ++i) {
            if (i < count) {
                if (!farms[i]->IsBuyed()) {
                    EXPECT_TRUE(farms[i]->Buy());
                }
                if (!farms[i]->ActiveRecipe()) farms[i]->SetRecipe(farms[i]->ItemsProduced.front().Production);
                seeded.push_back(farms[i]);
            } else {
                EXPECT_EQ(farms[i]->ActiveRecipe(), nullptr) << "a farm of the new town is for sale";
            }
        }
        return seeded;
    }
    // The farm's tap as the map hands it on: in the boiler game its first stage takes it.
    static void Tap(EntityFarm* farm) { EXPECT_TRUE(farm->CheckClickable(false)); }
    static engine::SpawnPool& Boxes() { return *engine::SpawnPool::Find(UIBoilerOverlay::kPoolName); }

    testsupport::TownWorld world{5};
    testsupport::DailyTakenOnOpen dailyTaken;
};
