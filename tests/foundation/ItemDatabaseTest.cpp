/*
 * Tests the tag queries, special item ids, price conversions, category defaults and producer
 * lookup of the databases. Tags are bits in an item's TagMask, and a query takes a mask to include
 * and one to exclude, or a tag name. Query results are cached by their masks, so the tests compare
 * addresses as well as contents to see when the same list comes back. Items must be added before
 * the first query that should find them, because later additions do not show in a cached list.
 */
#include "foundation/ItemDatabase.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"

namespace {

class ItemDatabaseTest : public ItemFixture {};

TEST_F(ItemDatabaseTest, TagQueriesKeepEveryIncludedAndNoExcludedTag) {
    ItemData* apple = AddItem("apple", 3);  // seed, fruit
    AddItem("stone", 0);
    AddItem("pearl", 4);  // rare
    (void)apple;
    struct Case {
        int32_t inclusive;
        int32_t exclusive;
        std::vector<std::string> found;
    };
    // The apple's mask 3 contains bit value 1, yet excluding 2 drops it. Mask 8 is not 0 but 8 & 7
    // is, so it keeps all items, whereas a plain 0 gives the empty nullResult.
    const Case cases[] = {
        {1, 0, {"apple"}},
        {3, 0, {"apple"}},
        {1, 2, {}},
        {4, 0, {"pearl"}},
        {0, 2, {}},
        // Bits outside the eraser drop out of the key: an empty inclusive part keeps everything not excluded.
        {8, 0, {"apple", "stone", "pearl"}},
        {8, 4, {"apple", "stone"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(items->GetByTag(c.inclusive, c.exclusive)), c.found) << c.inclusive << ", " << c.exclusive;
    EXPECT_EQ(&items->GetByTag(0, 2), &items->nullResult);
    EXPECT_EQ(&items->GetByTag(1, 0), &items->GetByTag(1, 0));
    // The key is masked, so a query that differs only outside the eraser is the same cached list.
    EXPECT_EQ(&items->GetByTag(1 | 16, 0), &items->GetByTag(1, 0));
    EXPECT_EQ(Names(items->GetByTag("fruit")), (std::vector<std::string>{"apple"}));
    EXPECT_EQ(&items->GetByTag(""), &items->nullResult);
    EXPECT_EQ(&items->GetByTag("wood"), &items->nullResult);
}

TEST_F(ItemDatabaseTest, TheCachedQueryIsNotRebuiltWhileTheContentStands) {
    AddItem("apple", 1);
    // This first query fills the cache. The pear added next is a seed too but stays out of the
    // list, and the name seed leads to the same masks and so to the same object.
    const ItemDatabase::ItemList& seeds = items->GetByTag(1, 0);
    AddItem("pear", 1);
    EXPECT_EQ(Names(items->GetByTag(1, 0)), (std::vector<std::string>{"apple"}));
    EXPECT_EQ(&seeds, &items->GetByTag("seed"));
}

TEST_F(ItemDatabaseTest, TagNamesAndLists) {
    ItemData* item = AddItem("apple", 2);
    struct Case {
        const char* tag;
        bool got;
    };
    for (const Case& c :
         {Case{"fruit", true}, Case{"seed", false}, Case{"rare", false}, Case{"wood", false}, Case{"", false}})
        EXPECT_EQ(item->GotTag(c.tag), c.got) << c.tag;
    // 5 is 101 in binary, bits 0 and 2, so the names come out in tag order without fruit.
    item->TagMask = 5;
    EXPECT_EQ(item->TagList(), (std::vector<std::string>{"seed", "rare"}));
    item->TagMask = 0;
    EXPECT_TRUE(item->TagList().empty());
}

TEST_F(ItemDatabaseTest, TheEraserCoversOneBitPerTagName) {
    items->CalculateEraser();
    EXPECT_EQ(items->eraser, 7);
    // 31 names fill all the value bits of an int32_t: 2^31 - 1 = 2147483647.
    items->Tags.assign(31, "t");
    items->CalculateEraser();
    EXPECT_EQ(items->eraser, 2147483647);
}

TEST_F(ItemDatabaseTest, SpecialItemIdsAreMinusOneWhenMissingAndSetByLookup) {
    AddItem("coin", 0, 1);
    AddItem("gem", 0, 100);
    EXPECT_EQ(items->bankCurrencyId(), -1);
    EXPECT_EQ(items->basicCurrencyId(), -1);
    EXPECT_EQ(items->expId(), -1);
    items->bankCurrencyId(1);
    items->basicCurrencyId(0);
    // No item has id 9, so the lookup finds none and the id reads as -1.
    items->expId(9);
    EXPECT_EQ(items->bankCurrencyId(), 1);
    EXPECT_EQ(items->basicCurrencyId(), 0);
    EXPECT_EQ(items->expId(), -1);
    EXPECT_DOUBLE_EQ(items->SoftToHard(), 0.01);
    EXPECT_DOUBLE_EQ(items->HardToSoft(), 100.0);
}

TEST_F(ItemDatabaseTest, PriceConversionsWithoutAUsableBankCurrencyAnswerZeroWithALine) {
    engine::LogCapture log;
    EXPECT_EQ(items->SoftToHard(), 0.0);
    EXPECT_EQ(items->HardToSoft(), 0.0);
    // A price of 0 can't serve as a divisor, so the answer is again 0, with an error line that
    // differs from the one for a missing currency.
    items->bankCurrency = AddItem("gem", 0, 0);
    EXPECT_EQ(items->SoftToHard(), 0.0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "SoftToHard: the item database has no bank currency",
                                "HardToSoft: the item database has no bank currency",
                                "SoftToHard: the bank currency's BasicPrice is not above 0",
                            }));
}

TEST_F(ItemDatabaseTest, CategoryDefaultsAreRepairedAfterLoadingButAuthoredOnesKept) {
    ItemCategorySettings fresh;
    ASSERT_EQ(fresh.DefaultDescriptions.size(), 1u);
    EXPECT_EQ(fresh.DefaultDescriptions[0].Tag, "{0}_info");

    ItemCategorySettings emptied;
    // An authored empty list is replaced by the one default entry, so code that reads
    // DefaultDescriptions[0] still finds one.
    EXPECT_TRUE(engine::AuthoredFields::Overwrite(emptied, R"({"DefaultDescriptions": []})"));
    ASSERT_EQ(emptied.DefaultDescriptions.size(), 1u);
    EXPECT_EQ(emptied.DefaultDescriptions[0].Tag, "{0}_info");

    ItemCategorySettings authored;
    EXPECT_TRUE(engine::AuthoredFields::Overwrite(
        authored, R"({"DefaultDescriptions": [{"Tag": "{0}_seed", "Icon": "icons/seed"}], "DropEffect": "Fountain"})"));
    ASSERT_EQ(authored.DefaultDescriptions.size(), 1u);
    EXPECT_EQ(authored.DefaultDescriptions[0].Tag, "{0}_seed");
    EXPECT_EQ(authored.DropEffect, DisplayType::Fountain);
}

TEST_F(ItemDatabaseTest, TheProducerTableAnswersInsideAndTheScanOutside) {
    ItemData* plank = AddItem("plank", 0);
    EntityData* sawmill = AddProducer("sawmill", *plank);
    ItemData* nail = AddItem("nail", 0);
    // AddProducer left a table with only slot 0, for the plank. Growing it to 3 puts the nail's id
    // 1 inside the table with a null entry, while 7 and -1 lie outside it.
    entities->producers.resize(3);  // slot 1 (the nail) stays none
    EXPECT_EQ(entities->GetProducer(plank->id), sawmill);
    EXPECT_EQ(entities->GetProducers(plank->id)->List.size(), 1u);
    EXPECT_EQ(entities->GetProducer(nail->id), nullptr);
    EXPECT_EQ(entities->GetProducers(nail->id), nullptr);
    EXPECT_EQ(entities->GetProducer(7), nullptr);
    EXPECT_EQ(entities->GetProducer(-1), nullptr);
}

}  // namespace
