#pragma once

#include <string>
#include <vector>

#include "FarmRulesFixture.h"
#include "TownFixture.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Clocks.h"
#include "foundation/EntityData.h"
#include "player/PlayerItems.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "screens/cards/UIRecipeSelector.h"
#include "tests/support/MapObjectProbe.h"
#include "tests/support/TownReset.h"
#include "tests/support/Windows.h"
#include "world/MapObject.h"
#include "world/views/EntityFarmView.h"

// The placements town of the shipped content with a farm rules object of its own and the game clock under the
// test's hand (five quick ticks a second). The shipped farms: farm_apple (tier 1, 100 coins, seed_apple),
// farm_orchard (tier 1, 150 coins, seed_apple and seed_pear) and farm_grove (tier 2, 600 coins, seed_pear and
// seed_apple). An apple seed is worth 10 coins and grows in 2 s, 10 quick ticks; the player starts with 1000
// coins and the map selects everything.
class FarmFixture : public TownFixture {
protected:
    static constexpr int32_t kApple = 5, kPear = 6, kCandy = 2;
    // The farm rules' tools: their class-wide state starts empty in every test; lists and steps are made alike.
    struct Rules : FarmRulesFixture {
        using FarmRulesFixture::List;
        using FarmRulesFixture::ResetRules;
        using FarmRulesFixture::Step;
    };

    enum class Town { Placements, Main };

    // The placements town gets farm rules of its own; the main scene brings its authored ones.
    explicit FarmFixture(Town town = Town::Placements) {
        ResetFarmShared();
        if (town == Town::Main) {
            LoadMainScene();
            rules = EntityFarmSettings::Instance();
        } else {
            LoadFixtureScene();
            engine::Object* object = engine::Object::Create("Farm rules");
            object->SetActive(false);
            rules = object->AddComponent<EntityFarmSettings>();
            rules->SeedItem = kCandy;
            object->SetActive(true);
        }
        // The main scene brings its own chooser.
        if (!UIRecipeSelector::instance()) testsupport::AddWindow<UIRecipeSelector>("Seeds");
        MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
    }
    ~FarmFixture() override {
        MapObject::onMapObjectSelect.Clear();
        ResetFarmShared();
    }

    static void ResetFarmShared() {
        ResetFarmState();
        Rules::ResetRules();
    }

    // A new farm of the own town with its view.
    EntityFarm* NewFarm(const char* definition = "farm_apple") {
        auto* farm = dynamic_cast<EntityFarm*>(EntityBase::Create(Named(definition), {}));
        Frames(2);
        return farm;
    }
    // A farm that was bought and got its first seed at the current quick tick.
    EntityFarm* SeededFarm(const char* definition = "farm_apple") {
        EntityFarm* farm = NewFarm(definition);
        EXPECT_TRUE(farm->Buy());
        farm->SetRecipe(farm->ItemsProduced.front().Production);
        return farm;
    }
    // A seeded farm earning `income` coins a cycle with `stored` coins in its store.
    EntityFarm* Earning(double income, double stored) {
        EntityFarm* farm = SeededFarm();
        farm->ProductIncomeMultiplier = income / 10;
        farm->CalculateIncome();
        farm->CoinsStored = stored;
        return farm;
    }
    // The clock moves on by whole quick ticks.
    void Ticks(int64_t count) {
        calendar.Advance(count * (engine::ticks::kPerSecond / Clocks::TicksPerSecond()));
        Frames(1);
    }
    // The first and second stage of a tap, as the map hands it on.
    static void TapOn(EntityFarm* farm) { farm->map()->OnObjectSelect(); }
    // Whether the farm bounced since the last question.
    static bool Bounced(EntityFarm* farm) { return testsupport::TakePump(farm->map()->mapObject.Get()); }
    static PlayerItems& OwnItems() { return *Player::Current()->Items; }
    static double Owned(int32_t id) { return OwnItems().ItemCount(id); }

    // A market of the own town whose candies are `formula` of the coins.
    static EntityMarket* NewMarket(const std::string& formula) {
        auto* definition = engine::DataObject::Create<EntityData>("market");
        definition->IndividualBehaviour = TypeSerialized(engine::ClassRegistry::Global().ClassOf<EntityMarket>());
        definition->JSON = "{\"CoinsToCandies\": \"" + formula + "\"}";
        return dynamic_cast<EntityMarket*>(EntityBase::Create(definition, {}));
    }

    EntityFarmSettings* rules = nullptr;
};
