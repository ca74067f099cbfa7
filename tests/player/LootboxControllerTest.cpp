/*
 * Runs lootboxes through their whole life: buying one for a price or for free, opening it, reading
 * its contents, closing it, and keeping the purchase counts in the player's saved record. Buying
 * adds the box to the player's items as an ordinary item, and opening takes it out again before
 * the contents are added. One box can be open at a time, so a test has to close it before opening
 * the next. The controller's state is reached through static calls, while the fixture supplies the
 * player, the catalogue entries and the scripted random draws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LootboxFixture.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "tests/support/ShopWindow.h"
#include "tests/support/Windows.h"

namespace {

using Names = std::vector<std::string>;

class LootboxControllerTest : public LootboxFixture {
protected:
    static Names Contents() {
        // With no box open there are no items to list, and the result stays empty.
        Names names;
        if (const auto& items = LootboxController::OpenedLootboxItems())
            for (const Item& item : *items)
                names.push_back(item.Name() + " " + InvariantNumber::Format(item.Count()));
        return names;
    }
    // The visual part of every item change: id, count and display.
    static Names Shown(const ItemEvents& events) {
        Names shown;
        for (const std::string& line : events.lines)
            if (line.starts_with("end ")) shown.push_back(line.substr(4));
        return shown;
    }
};

TEST_F(LootboxControllerTest, BuyingTakesThePriceAddsOneBoxAndRaisesTheNextPrice) {
    MakeOwn();
    LootboxController* controller = MakeController();
    ItemEvents events(*own->Items);
    ASSERT_EQ(Small()->ItemSource().Count(), 10.0);
    EXPECT_TRUE(LootboxController::EnableBuyLootbox(Small()));

    // The flags after the entry stand for free, hidden and counted. This box is paid for, shown
    // and counted, so 10 of the 50 gems go, the purchase count becomes 1 and the next price is 11.
    EXPECT_TRUE(LootboxController::BuyLootbox(Small(), false, false, true, false));
    EXPECT_EQ(Count(kGem), 40.0);
    EXPECT_EQ(LootboxController::GetLootboxCount(Small()), 1);
    EXPECT_EQ(Small()->PurchasedCount(), 1);
    EXPECT_EQ(Small()->ItemSource().Count(), 11.0);
    // The price is taken before the box is added, and the order of these lines checks it.
    EXPECT_EQ(Shown(events), (Names{"1 -10 DoNotShow from Lootboxes", "8 1 Drop first from Lootboxes"}));

    // A free, hidden box that is not counted.
    events.lines.clear();
    EXPECT_TRUE(LootboxController::BuyLootbox(Small(), true, true, false, false));
    EXPECT_EQ(Count(kGem), 40.0);
    EXPECT_EQ(Small()->PurchasedCount(), 1);
    EXPECT_EQ(Shown(events), (Names{"8 1 Hidden from Lootboxes"}));
    // A missing entry is refused even when nothing has to be paid.
    EXPECT_FALSE(LootboxController::BuyLootbox(nullptr, true, false, true, false));
    (void)controller;
}

TEST_F(LootboxControllerTest, AnUnpayablePriceAddsNoBoxAndGemsOpenTheBank) {
    // Both prices are out of reach: 5 gems against 10, and 10 coins against 100.
    MakeOwn({Item(kGem, 5), Item(kCoin, 10)});
    testsupport::RecordingShop* bank = testsupport::AddShop("Bank");
    MakeController();
    LootboxItem coinBox;
    coinBox._targetItem = Item::Get(kSmall);
    coinBox._sourceItem = ItemDynamic(kCoin, "100");

    struct Case {
        LootboxItem* entry;
        bool canBuy;
        Names errors;
        std::vector<int32_t> bankPages;
        int reopen;
    };
    // The gem box can be bought as far as EnableBuyLootbox is concerned, although the gems are too
    // few; the coin box cannot. The shop and the reopen requests are not reset between the rows,
    // so the unchanged {kGem} and 1 in the second row mean that the coin box opened no page and
    // asked for no reopening.
    engine::LogCapture log;
    for (const Case& c : {Case{Small(), true, {}, {kGem}, 1},
                          Case{&coinBox, false, {"Не удаётся взять плату за покупку лутбокса."}, {kGem}, 1}}) {
        log.Clear();
        EXPECT_EQ(LootboxController::EnableBuyLootbox(c.entry), c.canBuy);
        EXPECT_FALSE(LootboxController::BuyLootbox(c.entry, false, true, true, true));
        EXPECT_EQ(log.Errors(), c.errors);
        EXPECT_EQ(bank->opened, c.bankPages);
        EXPECT_TRUE(bank->OnBankTab());
        EXPECT_EQ(LootboxesInterface::ReopenRequests(), c.reopen);
        EXPECT_EQ(Count(kSmall), 0.0);
        EXPECT_EQ(c.entry->PurchasedCount(), 0);
    }
    // Neither attempt may take a part of its price.
    EXPECT_EQ(Count(kGem), 5.0);
    EXPECT_EQ(Count(kCoin), 10.0);
}

TEST_F(LootboxControllerTest, OpeningTakesTheBoxAndAddsItsContentsAPremadeFirst) {
    MakeOwn();
    MakeController();
    // Both counters are filled through events: the first must rise once for an opened box, the
    // second must stay at 0, because the quests behind the contents are completed without notice.
    int generated = 0;
    LootboxController::OnLootboxGenerated.Subscribe([&] { ++generated; });
    int completions = 0;
    own->Tasks->OnQuestComplete.Subscribe([&](QuestInfo*) { ++completions; });
    // Two free boxes are added without being shown, one for the premade contents and one for
    // generated ones.
    LootboxController::BuyLootbox(Small(), true, true, false, false);
    LootboxController::BuyLootbox(Small(), true, true, true, false);
    EXPECT_TRUE(LootboxController::EnableOpenLootbox(Small()));
    ItemEvents events(*own->Items);

    ASSERT_TRUE(LootboxController::OpenLootbox(Small(), true));
    EXPECT_EQ(LootboxController::OpenedLootbox(), Small());
    EXPECT_TRUE(LootboxController::LootboxIsOpened());
    EXPECT_EQ(Contents(), (Names{"seed_apple 2", "seed_pear 2", "gem 5"}));
    // The box leaves the inventory first, then the contents arrive in their listed order.
    EXPECT_EQ(Shown(events), (Names{"8 -1 Hidden from Lootboxes", "5 2 Hidden first from Lootboxes",
                                    "6 2 Hidden first from Lootboxes", "1 5 Hidden from Lootboxes"}));
    EXPECT_EQ(generated, 1);
    // One of the two boxes is left, and the 5 gems from the contents raise 50 to 55.
    EXPECT_EQ(Count(kSmall), 1.0);
    EXPECT_EQ(Count(kGem), 55.0);

    // The premade is used up: the next box is generated. With every draw at its low end: a task worth 75 coins
    // of an apple, a pear and a plank, paid in coins, and the gem of the reward list.
    LootboxController::CloseLootbox();
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
    EXPECT_EQ(LootboxController::OpenedLootboxItemsCount(), 0);
    ASSERT_TRUE(LootboxController::OpenLootbox(Small(), true));
    EXPECT_EQ(Contents(), (Names{"seed_apple 2.5", "seed_pear 1", "plank 1", "coin 50", "gem 1"}));
    EXPECT_EQ(LootboxController::OpenedLootboxItemsCount(), 5);
    EXPECT_EQ(Count(kSmall), 0.0);
    EXPECT_FALSE(LootboxController::EnableOpenLootbox(Small()));
    // Both quests were completed silently and none is left running.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(own->Tasks->activeQuests.empty());
    // Two boxes were opened but only one premade is marked as used, so the generated contents
    // leave no mark here.
    EXPECT_EQ(own->Tasks->usedPremades.size(), 1u);
}

TEST_F(LootboxControllerTest, TheSameDrawsFillABoxWithTheSameContents) {
    MakeOwn();
    MakeController();
    // Each opening uses up a box, so two rounds need two of them.
    LootboxController::BuyLootbox(Free(), true, true, false, false);
    LootboxController::BuyLootbox(Free(), true, true, false, false);
    Names opened[2];
    for (Names& contents : opened) {
        // Each round starts from a new script with the same draws. If the first round's generator
        // were kept, its used or leftover draws would shift those of the second round and the
        // contents could differ.
        random = engine::ScriptedRandom();
        random.QueueFloats({0.6f, 0.9f, 0.1f, 0.3f, 0.8f, 0.2f, 0.5f});
        random.QueueInts({1, 0});
        ASSERT_TRUE(LootboxController::OpenLootbox(Free(), true));
        contents = Contents();
        LootboxController::CloseLootbox();
    }
    EXPECT_EQ(opened[0], opened[1]);
    // "R" = 0.6 makes the task worth 120; the pear is drawn, then the apple; the apple's count moves the total
    // size and the pear is counted again; the roll of 0.5 misses the chance of 0.4; the shuffle puts the apple
    // first.
    EXPECT_EQ(opened[0], (Names{"seed_apple 5.45454541760043", "seed_pear 2.09523816214127", "coin 106.926408229536"}));
}

TEST_F(LootboxControllerTest, OpeningWhileABoxIsOpenOrWithoutAnEntryThrows) {
    MakeOwn();
    MakeController();
    LootboxController::BuyLootbox(Small(), true, true, false, false);
    LootboxController::BuyLootbox(Small(), true, true, false, false);
    ASSERT_TRUE(LootboxController::OpenLootbox(Small(), false));
    // The exception is caught by hand because its text is checked too. FAIL() covers the case
    // where nothing is thrown.
    try {
        LootboxController::OpenLootbox(Small(), false);
        FAIL() << "a second box opened";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Уже есть открытый лутбокс 'lootbox_small'");
    }
    // Two boxes were bought and one was opened; the refused attempt must not have taken the other.
    EXPECT_EQ(Count(kSmall), 1.0);
    EXPECT_THROW(LootboxController::OpenLootbox(nullptr, true), std::invalid_argument);
    LootboxController::CloseLootbox();
    // After closing, the remaining box opens normally, so the refused calls left nothing behind
    // that blocks it.
    EXPECT_TRUE(LootboxController::OpenLootbox(Small(), false));
}

TEST_F(LootboxControllerTest, ABoxThatIsNotOwnedIsReportedOnlyWithTheErrorFlag) {
    MakeOwn();
    MakeController();
    engine::LogCapture log;
    EXPECT_FALSE(LootboxController::OpenLootbox(Free(), false));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(LootboxController::OpenLootbox(Free(), true));
    // The log is not cleared between the two calls, so this single message belongs to the second
    // one, which passed true.
    EXPECT_EQ(log.Errors(), (Names{"Не удаётся удалить Item лутбокса из инвентаря."}));
    EXPECT_FALSE(LootboxController::LootboxIsOpened());
}

TEST_F(LootboxControllerTest, TheRecordKeepsACountPerTargetAndTheThreshold) {
    MakeOwn();
    LootboxController* controller = MakeController();
    Small()->PurchasedCount(3);
    controller->lootboxKoef = 250.5;
    own->Save(true);
    // The lootbox record is one member of the larger "cdt" object and has to be looked up in
    // there.
    const JsonObjectPtr saved = JsonObject::FromJson(Player::param.Get("cdt"));
    ASSERT_NE(saved, nullptr);
    const AnyValue* record = saved->Find("lootboxes");
    ASSERT_NE(record, nullptr);
    // The keys begin with the id of the box item, and a count of 0 is written as well.
    EXPECT_EQ(record->RefAs<JsonObject>()->ToJson(), R"({"8 PurchasedCount":3,"9 PurchasedCount":0,"ltKoef":250.5})");

    // The live values are changed after saving, so 3 and 250.5 can only come back through the
    // load.
    Small()->PurchasedCount(0);
    controller->lootboxKoef = 0.0;
    own->Load(std::nullopt, false);
    Frames(5);
    ASSERT_TRUE(own->Loaded()) << own->LastLoadError;
    EXPECT_EQ(Small()->PurchasedCount(), 3);
    EXPECT_EQ(controller->lootboxKoef, 250.5);

    // A missing key is 0.
    controller->Load(own, AnyValue(JsonObject::FromJson(R"({"9 PurchasedCount": 4})")));
    EXPECT_EQ(Small()->PurchasedCount(), 0);
    EXPECT_EQ(Free()->PurchasedCount(), 4);
    EXPECT_EQ(controller->lootboxKoef, 0.0);
}

TEST_F(LootboxControllerTest, TheShippedControllerReadsTheSavedRecordAsTheProfileLoads) {
    // The record must be stored before the scene is loaded, since the controller gets its counts
    // while the profile loads.
    SaveMap saved = Profile();
    saved.Set("cdt", R"({"lootboxes": {"8 PurchasedCount": 5, "ltKoef": 12.5}})");
    StoreProfile(0, saved);
    engine::SceneLoader loader;
    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    Frames(6);
    ASSERT_TRUE(Player::Current() && Player::Current()->Loaded());
    LootboxController* controller = LootboxController::Instance();
    ASSERT_NE(controller, nullptr);
    // The scene's controller must use the same catalogue object as the fixture, or the counts read
    // below would belong to other entries.
    EXPECT_EQ(LootboxController::database.Get(), catalogue);
    EXPECT_EQ(LootboxController::playerItems.Get(), Player::Current()->Items.Get());
    EXPECT_EQ(Small()->PurchasedCount(), 5);
    EXPECT_EQ(Free()->PurchasedCount(), 0);
    EXPECT_EQ(controller->lootboxKoef, 12.5);
}

TEST_F(LootboxControllerTest, AVisitedFriendsRecordLeavesTheOwnCountsAlone) {
    MakeOwn();
    LootboxController* controller = MakeController();
    Small()->PurchasedCount(2);
    controller->lootboxKoef = 40.0;
    Player* visited = Player::Create();
    // The friend's numbers, 9 and 7, differ from the own 2 and 40, so a mix-up would show. The
    // counts live in the shared catalogue entries, which is why reading another player's record
    // could overwrite them.
    const JsonObjectPtr record = JsonObject::FromJson(R"({"lootboxes": {"8 PurchasedCount": 9, "ltKoef": 7}})");
    visited->GetComponent<PlayerData>()->Deserialize(record);
    EXPECT_EQ(Small()->PurchasedCount(), 2);
    EXPECT_EQ(controller->lootboxKoef, 40.0);
}

TEST_F(LootboxControllerTest, DestroyingTheControllerTakesItsRecordAndHandlersAway) {
    MakeOwn();
    LootboxController* controller =
        MakeController([](LootboxController& c) { c.FreeBonusConditions.RequiredLevel = 1; });
    EXPECT_EQ(LootboxController::Instance(), controller);
    // With the required level set to 1, the controller has one handler on each of these three
    // events.
    EXPECT_EQ(EntityFarm::OnGlobalCoinsCollected.Count(), 1u);
    EXPECT_EQ(EntityMarket::OnReset.Count(), 1u);
    EXPECT_EQ(AdsVelmora::OnVideoShown.Count(), 1u);
    // The events are static and outlive the controller. Its handlers have to go with it, or the
    // next event would call into a destroyed object.
    engine::DestroyNow(&controller->Owner());
    EXPECT_EQ(LootboxController::Instance(), nullptr);
    EXPECT_EQ(EntityFarm::OnGlobalCoinsCollected.Count(), 0u);
    EXPECT_EQ(EntityMarket::OnReset.Count(), 0u);
    EXPECT_EQ(AdsVelmora::OnVideoShown.Count(), 0u);
    own->Save(true);
    // The record's owner is gone from the player's data as well, so saving afterwards writes no
    // "lootboxes" member.
    EXPECT_EQ(JsonObject::FromJson(Player::param.Get("cdt"))->Find("lootboxes"), nullptr);
}

}  // namespace
