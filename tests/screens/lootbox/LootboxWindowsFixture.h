#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../cards/CardsFixture.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/ui/Button.h"
#include "player/LootboxController.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "player/LootboxDatabase.h"
#include "player/LootboxItem.h"
#include "screens/shop/UIBoosterShop.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"
#include "screens/lootbox/UILootboxCardsController.h"
#include "screens/lootbox/UILootboxChest.h"
#include "scripting/tasks/TaskData.h"

// The main scene's lootbox windows on the stepped clock, the finger scripted. The shipped catalogue: the small box
// (8, a gem price, chest_small) and the free box (9, no price, chest_free); a test may fill the free box from a
// premade quest of its own, so that it holds exactly the items the test names.
class LootboxWindowsFixture : public CardsFixture {
protected:
    static constexpr int32_t kCoin = 0, kGem = 1, kPlank = 7, kSmall = 8, kFree = 9;

    LootboxWindowsFixture() {
        LootboxController::ClearLootbox();
        catalogue = LootboxDatabase::instance();
        freeGenerator = Free()->_generator;
        freeChest = Free()->_chestVisualPrefab;
        Step(2);
    }
    ~LootboxWindowsFixture() override {
        if (catalogue) {
            Free()->_generator = freeGenerator;
            Free()->_chestVisualPrefab = freeChest;
        }
        LootboxController::ClearLootbox();
    }

    LootboxItem* Small() { return &catalogue->LootboxItems()[0]; }
    LootboxItem* Free() { return &catalogue->LootboxItems()[1]; }

    // The free box holds these items, once: a premade quest of a template of the test's.
    void FillFree(const std::string& tasks, const std::string& rewards = "") {
        auto* generator = engine::DataObject::Create<TaskData>("test box");
        // A premade quest is handed out once per template: every fill is a template of its own.
        const std::string json = "{\"id\": " + std::to_string(nextGeneratorId++) + ", \"premadeQuestMaxID\": 0, \"PremadeQuests\": [{\"ID\": 0, \"Tasks\": [" +
                                 tasks + "], \"Rewards\": [" + rewards + "]}]}";
        EXPECT_TRUE(engine::AuthoredFields::Overwrite(*generator, json));
        Free()->_generator = generator;
    }
    static void Give(int32_t id, double count) {
        OwnItems().AddItem(id, count, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    }

    static LootboxesInterface& List() { return *LootboxesInterface::instance(); }
    static LootboxesOpenedInterface& Opening() { return *LootboxesOpenedInterface::instance(); }
    static UILootboxCardsController& Cards() { return *Opening()._cardsController; }
    static UILootboxChest* Chest() { return Opening()._currentBoxChest.Get(); }
    static bool CloseShown() { return Opening()._closeButton->Owner().ActiveInHierarchy(); }

    // The list opened and the entry of that kind pressed, as the player does it.
    void OpenFromList(int entry) {
        List().Open();
        Step(2);
        Tap(List()._lootboxItems[static_cast<size_t>(entry)]->_lootboxButton->Owner());
        Step(1);
    }
    // A press on the chest, released a frame later.
    void PressChest() { Tap(Opening()._openLootboxButton->Owner()); }
    // Seconds of stepped frames until the condition holds (from the frame after the call); -1 past the limit.
    float SecondsUntil(const std::function<bool()>& condition, float limit = 6.0f) {
        for (float waited = 0.0f; waited <= limit;) {
            Step(1);
            waited += kFrame;
            if (condition()) return waited;
        }
        return -1.0f;
    }
    // Every dealt card turned over by a tap, first slot first; a seed's message that opens over the cards is
    // tapped away first, as the player does.
    void FlipAll() {
        for (int32_t i = 0; i < Cards()._count && i < Cards().SlotCount(); ++i) {
            DismissMessages();
            if (UILootboxCardFlipable* card = Cards().GetCard(i)) Tap(card->Owner());
        }
        DismissMessages();
    }
    void DismissMessages() {
        Step(3);
        for (int i = 0; i < 10 && Message().IsOpened(); ++i) {
            Tap(Message().Owner());
            Step(3);
        }
    }
    void PressBack() {
        engine::Input::PressKey(engine::Input::Key::Back);
        Step(1);
        engine::Input::ReleaseKey(engine::Input::Key::Back);
        Step(1);
    }

    LootboxDatabase* catalogue = nullptr;
    engine::Ref<TaskData> freeGenerator;
    engine::Ref<engine::Object> freeChest;
    int32_t nextGeneratorId = 77;
    engine::LogCapture log;
};
