/*
 * Checks how a lootbox catalogue turns its entries into slots, how an item leads back to its box,
 * and which named values a box hands to its formulas. The tests read the catalogue through Slots,
 * whose first call also builds the cached slots and logs what is wrong with the entries. The price
 * and content checks use the shipped catalogue from the fixture, while the faulty entries go into
 * a database made on the spot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LootboxFixture.h"
#include "engine/log/Log.h"

namespace {

using Names = std::vector<std::string>;

class LootboxDatabaseTest : public LootboxFixture {
protected:
    static LootboxItem Entry(int32_t target) {
        LootboxItem entry;
        entry._targetItem = Item::Get(target);
        entry._sourceItem = ItemDynamic(kGem, "5");
        return entry;
    }
    static Names Slots(LootboxDatabase& database) {
        Names slots;
        for (const engine::Ref<ItemData>& slot : database.AvailableLootboxes())
            slots.push_back(slot ? slot->Name() : "-");
        return slots;
    }
};

TEST_F(LootboxDatabaseTest, TheShippedCatalogueHoldsItsFourKindsAndFindsThemByItem) {
    EXPECT_EQ(catalogue->LootboxItemsCount(), LootboxDatabase::lootboxItemsCount);
    EXPECT_EQ(Slots(*catalogue), (Names{"lootbox_small", "lootbox_free", "-", "-"}));
    ASSERT_NE(Small()->_generator, nullptr);
    ASSERT_NE(Free()->_generator, nullptr);
    EXPECT_EQ(Small()->ItemSource().id(), kGem);
    const Item small(kSmall, 1.0);
    EXPECT_EQ(catalogue->GetLootboxByItem(&small), Small());
}

TEST_F(LootboxDatabaseTest, AnEntryWithoutATargetOrWithARepeatedOneLeavesItsSlotEmpty) {
    auto* database = engine::DataObject::Create<LootboxDatabase>("lootboxes");
    LootboxItem noTarget = Entry(kSmall);
    noTarget._targetItem = nullptr;
    // Slot 3 repeats the target of slot 0 and stays empty, so the first holder keeps the item.
    // Slot 4 is a default entry: it is empty too, yet adds no error, unlike slot 1, which has a
    // price but no target.
    database->_list = {Entry(kSmall), noTarget, Entry(kFree), Entry(kSmall), LootboxItem()};
    engine::LogCapture log;
    EXPECT_EQ(Slots(*database), (Names{"lootbox_small", "-", "lootbox_free", "-", "-"}));
    EXPECT_EQ(log.Errors(), (Names{"LootboxItem 1 has no ItemTarget; its slot stays empty",
                                   "Items of few LootboxItems in ItemTarget should not be equal."}));
    // The cache is built once; disabling the catalogue forgets it.
    log.Clear();
    Slots(*database);
    EXPECT_TRUE(log.Errors().empty());
    // Without this call the five old slots would still be served. Dropping the repeat and the
    // default entry leaves three.
    database->OnDisable();
    database->_list.pop_back();
    database->_list.pop_back();
    database->OnEnable();
    EXPECT_EQ(Slots(*database), (Names{"lootbox_small", "-", "lootbox_free"}));
}

TEST_F(LootboxDatabaseTest, LookingUpNoItemOrAnUnknownOneIsAnError) {
    engine::LogCapture log;
    EXPECT_EQ(catalogue->GetLootboxByItem(nullptr), nullptr);
    const Item coin(kCoin, 2.0);
    EXPECT_EQ(catalogue->GetLootboxByItem(&coin), nullptr);
    EXPECT_EQ(log.Errors(),
              (Names{"GetLootboxByItem: the item is null", "LootboxItem with ItemTarget equals coin x2 not found."}));
}

TEST_F(LootboxDatabaseTest, TheArgumentsComeFromThePurchasesTheBoxAndTheFarms) {
    EntityFarmSettings::GlobalDropMultiplier = 1.5f;
    EntityFarmSettings::CurrentSeedCount = 10.0;
    EntityFarmSettings::GlobalSeedBonus = 0.5f;
    ProbeFarm farm;
    farm.incomePerSecond = 2.25;
    EntityFarmSettings::Subscribe(&farm);
    Small()->PurchasedCount(4);
    Names args;
    for (const Expression::Arg& arg : Small()->ExpressionArgs())
        args.push_back(arg.Key + "=" + InvariantNumber::Format(arg.Value));
    EXPECT_EQ(args, (Names{"FP=4", "FD=1.5", "FS=6", "FT=3", "SIZE=3"}));
    // The universal list lacks the box's own FP, so FD moves from place 1 to 0 and FT from 3 to 2.
    const auto universal = LootboxItem::UniversalExpressionArgs();
    EXPECT_EQ(universal[0].Key, "FD");
    EXPECT_EQ(universal[2].Key, "FT");
    // The price formula is 10 + FP, and FP is 4 here.
    EXPECT_EQ(Small()->ItemSource().Count(), 14.0);
    // Generated contents without premades leave the task quests alone.
    MakeOwn();
    EXPECT_EQ(Small()->GetItemsReceived(false).size(), 5u);
    EXPECT_TRUE(own->Tasks->usedPremades.empty());
}

}  // namespace
