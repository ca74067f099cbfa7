/*
 * Checks a single item value without the shipped content: its JSON form with the members n and c,
 * what it becomes when those are missing, and how its id leads to a definition in an item database
 * built by hand.
 */
#include "player/Item.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataObject.h"
#include "engine/core/Runtime.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JsonObject.h"
#include "foundation/MiniJson.h"

namespace {

TEST(ItemTest, SavesAsIdAndCountAndReadsMissingMembersAsNothing) {
    Item planks(7, 2.5);
    std::string text;
    MiniJson::Serialize(*planks.Serialize(), text);
    EXPECT_EQ(text, R"({"n":7,"c":2.5})");
    const Item loaded(planks.Serialize());
    EXPECT_EQ(loaded.id(), 7);
    EXPECT_EQ(loaded.Count(), 2.5);
    // An object without members gives count 0, whereas a default-built item has count 1, so the
    // two kinds of empty item differ.
    const Item empty(std::make_shared<JsonObject>());
    EXPECT_EQ(empty.id(), -1);
    EXPECT_EQ(empty.Count(), 0.0);
    EXPECT_EQ(Item().id(), -1);
    EXPECT_EQ(Item().Count(), 1.0);
}

TEST(ItemTest, TheDefinitionIsLookedUpByIdEachTime) {
    engine::Runtime runtime;
    auto* items = engine::DataObject::Create<ItemDatabase>("items");
    auto* plank = engine::DataObject::Create<ItemData>("plank");
    plank->id = 0;
    plank->Owner(items);
    items->entries.emplace_back(plank);
    items->sortedEntries.emplace_back(plank);
    Item item(0, 1.0);
    EXPECT_EQ(item.Data(), plank);
    item.setId(4);
    // No entry has id 4; the plank found before is not remembered.
    EXPECT_EQ(item.Data(), nullptr);
    item.SetData(plank);
    EXPECT_EQ(item.id(), 0);
    item.SetData(nullptr);
    EXPECT_EQ(item.id(), -1);
}

}  // namespace
