#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../entities/FarmRulesFixture.h"
#include "ItemsFixture.h"
#include "engine/time/Random.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/DB.h"
#include "player/LootboxController.h"
#include "player/LootboxDatabase.h"
#include "player/LootboxItem.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/shop/UIBoosterShop.h"
#include "scripting/Tasks.h"
#include "scripting/tasks/QuestInfo.h"
#include "services/AdsVelmora.h"

// The shipped lootbox catalogue over a loaded own player with room for everything: lootbox_small (8) costs
// "10 + FP" gems and is filled by a task template of seeds and goods with one premade quest; lootbox_free (9)
// has no price and a template of seeds alone. The
// controller is made by the test; chance comes from a scripted source.
class LootboxFixture : public ItemsFixture {
protected:
    static constexpr int32_t kSmall = 8, kFree = 9, kPear = 6;

    LootboxFixture() {
        ResetFarmRules();
        ResetLootboxShared();
        catalogue = ContentLoader::Game().Find<LootboxDatabase>("databases/lootboxes");
        DB::Lootboxes = catalogue;
        for (LootboxItem& entry : catalogue->LootboxItems())
            entry.PurchasedCount(0);
    }
    ~LootboxFixture() override {
        runtime.reset();
        ResetFarmRules();
        ResetLootboxShared();
        DB::Lootboxes = nullptr;
    }

    static void ResetLootboxShared() {
        LootboxController::ClearLootbox();
        LootboxController::playerItems = nullptr;
        LootboxController::database = nullptr;
        LootboxController::sourceObject = nullptr;
        LootboxController::OnLootboxGenerated.Clear();
        EntityFarm::OnGlobalCoinsCollected.Clear();
        EntityMarket::OnReset.Clear();
        AdsVelmora::OnVideoShown.Clear();
        LootboxesInterface::ResetReopenRequests();
    }

    Player* MakeOwn(std::vector<Item> defaults = {Item(kGem, 50)}) {
        own = MakeItemsPlayer({MakeStorage("main", 0, 99999), MakeStorage("cards", 7, 9999)}, std::move(defaults));
        return own;
    }
    // The controller wakes after `configure` and starts on the next frame.
    LootboxController* MakeController(const std::function<void(LootboxController&)>& configure = {}) {
        engine::Object* object = engine::Object::Create("Lootboxes");
        object->SetActive(false);
        auto* controller = object->AddComponent<LootboxController>();
        controller->FreeBonusItem = kFree;
        controller->FreeBonusChangeUpgrade = "town_income";
        if (configure) configure(*controller);
        object->SetActive(true);
        Frames(1);
        return controller;
    }

    LootboxItem* Small() { return &catalogue->LootboxItems()[0]; }
    LootboxItem* Free() { return &catalogue->LootboxItems()[1]; }
    double Count(int32_t id) { return own->Items->ItemCount(id); }

    LootboxDatabase* catalogue = nullptr;
    Player* own = nullptr;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
};
