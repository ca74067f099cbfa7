/*
 * Checks the arithmetic and the saving of UpgradeableValue: the value is the base plus the
 * increment times the level, the upgrade price is summed from tiers of items, and only the level
 * is saved. The fixture loads the shipped content so that prices can be compared by item name.
 */
#include "foundation/UpgradeableValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "foundation/ContentLoader.h"

namespace {

// With the shipped items: coin 0, gem 1.
class UpgradeableValueTest : public ::testing::Test {
protected:
    UpgradeableValueTest() { ContentLoader::Game(); }

    // Keeps a missing price, "none", apart from an empty one, which gives an empty text. Counts
    // are cut to whole numbers.
    static std::string Text(const std::optional<std::vector<Item>>& price) {
        if (!price) return "none";
        std::string text;
        for (const Item& item : *price)
            text += (text.empty() ? "" : ", ") + item.Name() + " " + std::to_string(static_cast<int>(item.Count()));
        return text;
    }

    // Members are constructed in this order and before the constructor body runs: scope needs
    // shipped, and the body loads the game content with these in place.
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    engine::Runtime runtime;
};

TEST_F(UpgradeableValueTest, TheValueGrowsLinearlyWithTheLevel) {
    UpgradeableValue size;
    size.valueBase = 10;
    size.valueIncrement = 5;
    size.level = 2;
    // 10 + 5 * 2 = 20, and the next level gives 10 + 5 * 3 = 25.
    EXPECT_EQ(size.Value(), 20);
    EXPECT_EQ(static_cast<int32_t>(size), 20);
    EXPECT_EQ(size.NextValue(), 25);
    EXPECT_EQ(size.ToString(), "20");
    EXPECT_TRUE(size.CanUpgrade());
    size.Level(100);
    EXPECT_FALSE(size.CanUpgrade());
    EXPECT_EQ(Text(size.UpgradePrice()), "none") << "no tiers, no price";
}

TEST_F(UpgradeableValueTest, TierPricesCountTheLevelsEachTierCovers) {
    UpgradeableValue size;
    size.UpgradeItems = {{0, true, {{0, 10}}}, {5, true, {{1, 1}}}};
    struct Case {
        int32_t level;
        const char* price;
    };
    // A tier charges once per level it covers, counting the asked one. Level 3 is covered four
    // times by the first tier (0 to 3), so 40 coins. At level 7 the first tier covers 0 to 4,
    // giving 50 coins, and the second covers 5 to 7, giving 3 gems; the highest tier is listed
    // first.
    for (const Case& c : {Case{0, "coin 10"}, Case{3, "coin 40"}, Case{5, "gem 1, coin 50"}, Case{7, "gem 3, coin 50"}})
        EXPECT_EQ(Text(size.UpgradePrice(c.level)), c.price) << c.level;
    size.UpgradeItems[0].Inherited = false;
    EXPECT_EQ(Text(size.UpgradePrice(7)), "gem 3");
    EXPECT_EQ(Text(size.UpgradePrice(2)), "coin 30") << "a tier that is not inherited counts while it is the highest";
    size.level = 3;
    EXPECT_EQ(Text(size.UpgradePrice()), "coin 40");
}

TEST_F(UpgradeableValueTest, SavedAsItsLevel) {
    UpgradeableValue size;
    size.level = 4;
    EXPECT_EQ(size.Serialize()->ToJson(), R"({"l":4})");
    for (const char* text : {"{}", R"({"l": "high"})"}) {
        // Set back to 4 each time, so that the 0 below can only come from Deserialize.
        size.level = 4;
        size.Deserialize(JsonObject::FromJson(text));
        EXPECT_EQ(size.level, 0) << text;
    }
    size.level = 4;
    size.Deserialize(nullptr);
    EXPECT_EQ(size.level, 0);
    size.Deserialize(JsonObject::FromJson(R"({"l": 6})"));
    EXPECT_EQ(size.Level(), 6);
}

TEST_F(UpgradeableValueTest, WithoutAPlayerToPayTheUpgradeIsDeclined) {
    UpgradeableValue size;
    size.UpgradeItems = {{0, true, {{0, 10}}}};
    std::vector<std::string> calls;
    size.OnUpgrade.Subscribe([&](int32_t level) { calls.push_back("upgraded " + std::to_string(level)); });
    // With a null player only the decline callback runs: no payment, no OnUpgrade and no change of
    // level.
    size.TryUpgrade(
        nullptr, [&] { calls.push_back("paid"); }, [&] { calls.push_back("declined"); }, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"declined"}));
    EXPECT_EQ(size.level, 0);
}

}  // namespace
