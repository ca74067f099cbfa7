/*
 * Pins down how the item values behave against the shipped database: the plain item, the one whose
 * count is a formula, the light one that converts to a plain item, and the recipe built around a
 * product. Names, equality, pointer copies and the currency shortcuts go from an id to a
 * definition, so the fixture loads the content before a test body runs. An id without a definition
 * is the recurring edge case: the item keeps it, but compares as nothing and is copied as an empty
 * item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "foundation/Clocks.h"
#include "foundation/ContentLoader.h"
#include "foundation/DoubleShortenedAttribute.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/MiniJson.h"
#include "player/Item.h"
#include "player/ItemCraftData.h"
#include "player/ItemDynamic.h"
#include "player/ItemLight.h"

namespace {

using Names = std::vector<std::string>;

// The shipped item database: coin 0, gem 1, candy 2, experience 3, seed_apple 5, plank 7, booster 10 (level 3).
class ItemValuesTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the resource scope and the runtime
    // already exist when the content is loaded.
    ItemValuesTest() { ContentLoader::Game(); }

    // The scope is built from this loader, so the loader must stay declared before it; destruction
    // then runs in the reverse order.
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    engine::Runtime runtime;
    static constexpr int32_t kCoin = 0, kGem = 1, kCandy = 2, kExp = 3, kPlank = 7, kBooster = 10, kUnknown = 77;
};

TEST_F(ItemValuesTest, AnItemOfNothingOrOfAnUnknownIdIsNoneAndItsCopyIsEmpty) {
    const Item empty;
    EXPECT_EQ(empty.id(), -1);
    EXPECT_EQ(empty.Count(), 1.0);
    EXPECT_EQ(empty.Name(), "NULL (-1)");
    EXPECT_TRUE(Item::SameDefinition(&empty, nullptr));

    // The item keeps the id 77 it was given, as its name shows, yet without a definition it equals
    // a null item.
    const Item unknown(kUnknown, 4.0);
    EXPECT_EQ(unknown.Name(), "NULL (77)");
    EXPECT_EQ(unknown.Icon(), "");
    EXPECT_FALSE(unknown.IsWeightless());
    EXPECT_TRUE(Item::SameDefinition(&unknown, nullptr));
    EXPECT_TRUE(unknown.Equals(nullptr));
    // A pointer copy and a clone look the definition up first. For id 77 there is none, so the
    // copy gets id -1 and count 0 in place of 4, just as a copy of a null pointer does.
    for (const Item& copy : {Item(&unknown), unknown.Clone(), Item(static_cast<const Item*>(nullptr))}) {
        EXPECT_EQ(copy.id(), -1);
        EXPECT_EQ(copy.Count(), 0.0);
    }
    // The plain copy keeps the fields: content copied before its database exists loses nothing.
    const Item plain = unknown;
    EXPECT_EQ(plain.id(), kUnknown);

    const Item coins(kCoin, 3.0);
    EXPECT_EQ(Item(&coins).Count(), 3.0);
    EXPECT_EQ(coins.Name(), "coin");
    EXPECT_EQ(coins.Icon(), "art/icons/coin");
    EXPECT_TRUE(coins.IsWeightless());
    EXPECT_FALSE(Item(kPlank, 1.0).IsWeightless());
    EXPECT_EQ(Item(Item::Coin(), 2.0).id(), kCoin);
    // The cast selects the constructor that takes a definition, as a bare nullptr would not say
    // which pointer type is meant.
    EXPECT_EQ(Item(static_cast<const ItemData*>(nullptr), 2.0).id(), -1);
}

TEST_F(ItemValuesTest, TheShortcutsReadTheDatabaseAtEachCall) {
    EXPECT_EQ(Item::CoinID(), kCoin);
    EXPECT_EQ(Item::GemID(), kGem);
    EXPECT_EQ(Item::CandyID(), kCandy);
    EXPECT_EQ(Item::ExperienceID(), kExp);
    EXPECT_EQ(Item::Get(kPlank)->Name(), "plank");
    EXPECT_EQ(Item::Get(kUnknown), nullptr);
    EXPECT_EQ(ItemDynamic::GemID(), kGem);
    // Clearing the entry in the live database shows at the next call, for the plain and the
    // formula item alike, so neither may cache the definition.
    ItemDatabase::instance()->exp = nullptr;
    EXPECT_EQ(Item::ExperienceID(), -1);
    EXPECT_EQ(ItemDynamic::Experience(), nullptr);
}

TEST_F(ItemValuesTest, JsonAndText) {
    Item planks(kPlank, 2.5);
    std::string text;
    MiniJson::Serialize(*planks.Serialize(), text);
    EXPECT_EQ(text, R"({"n":7,"c":2.5})");
    // A missing count is read as 0, not as the 1 of a default-built item.
    const Item onlyId(JsonObject::FromJson(R"({"n": 3})"));
    EXPECT_EQ(onlyId.id(), 3);
    EXPECT_EQ(onlyId.Count(), 0.0);
    EXPECT_EQ(Item(kCoin, 10.0).ToString(), "coin x" + DoubleShortenedAttribute::ShortenNumber(10.0));
}

TEST_F(ItemValuesTest, AddingAndRemovingKeepTheLeftItemAndRefuseOtherDefinitions) {
    engine::LogCapture log;
    Item coins(kCoin, 10.0);
    EXPECT_EQ(&(coins += Item(kCoin, 5.0)), &coins);
    EXPECT_EQ(coins.Count(), 15.0);
    // Both calls name another definition than the coins, so the count stays 15 and each leaves one
    // error. The accepted steps then give 15 - 4 = 11 and 11 + 1.5 - 0.5 = 12.
    coins += Item(kGem, 5.0);
    coins -= Item(kPlank, 1.0);
    EXPECT_EQ(coins.Count(), 15.0);
    coins -= Item(kCoin, 4.0);
    (coins += 1.5) -= 0.5;
    EXPECT_EQ(coins.Count(), 12.0);
    EXPECT_EQ(log.Errors(), (Names{"Can't add gem to coin", "Can't remove plank from coin"}));
}

TEST_F(ItemValuesTest, EqualityIsByDefinitionAndIdentityByIdAndCount) {
    EXPECT_TRUE(Item(kCoin, 1.0) == Item(kCoin, 99.0));
    EXPECT_FALSE(Item(kCoin, 1.0) == Item(kGem, 1.0));
    // Neither 77 nor -1 has a definition, so the two are equal although their ids and counts
    // differ.
    EXPECT_TRUE(Item(kUnknown, 1.0) == Item(-1, 5.0));
    const Item coin(kCoin, 1.0);
    const ItemLight light(kCoin, 1.0);
    // Id and count match here; only the type differs, and that is enough to make them unequal.
    EXPECT_FALSE(coin.Equals(&light)) << "another kind of item";
    EXPECT_FALSE(coin.Equals(nullptr));
    const Item none(kUnknown, 1.0);
    EXPECT_FALSE(coin.Equals(&none));
    EXPECT_TRUE(coin.Equals(&coin));

    struct Case {
        Item a, b;
        bool identical;
    };
    // Identity allows a small gap between counts: 10 and 10.4 pass, 10 and 10.5 do not. A
    // different id fails even when the counts are the same.
    for (const Case& c :
         {Case{{4, 10.0}, {4, 10.4}, true}, Case{{4, 10.0}, {4, 10.5}, false}, Case{{4, 10.0}, {5, 10.0}, false}}) {
        EXPECT_EQ(Item::IsIdentical(&c.a, &c.b), c.identical) << c.a.Count() << " " << c.b.Count();
    }
    EXPECT_TRUE(Item::IsIdentical(nullptr, nullptr));
    EXPECT_FALSE(Item::IsIdentical(&coin, nullptr));
}

TEST_F(ItemValuesTest, BoostsInPlaceOrOnCopies) {
    // A boost is a share added on top: 10 * (1 + 0.5) = 15. A boost of -1 leaves the 10 as it is
    // instead of taking it to 0.
    EXPECT_EQ(Item::BoostValue(10, 0.5), 15);
    EXPECT_EQ(Item::BoostValue(10, -1), 10);
    Item ten(kCoin, 10.0);
    // The last argument chooses between a boosted copy (true) and a change of the passed item
    // itself (false), so ten still holds 10 after this call.
    EXPECT_EQ(Item::BoostItem(ten, 0.5, true).Count(), 15.0);
    EXPECT_EQ(ten.Count(), 10.0);
    Item::BoostItem(ten, 0.0, false);
    EXPECT_EQ(ten.Count(), 10.0);
    Item::BoostItem(ten, 0.5, false);
    EXPECT_EQ(ten.Count(), 15.0);

    std::vector<Item> list{{kCoin, 10.0}, {kGem, 2.0}};
    // A boost of 0 still returns a list of copies, so a caller need not handle that case apart.
    // With a boost of 1 the counts double: 2 gems become 4.
    const auto copies = Item::BoostItems(&list, 0.0, true);
    ASSERT_TRUE(copies);
    EXPECT_EQ((*copies)[0].Count(), 10.0);
    const auto boosted = Item::BoostItems(&list, 1.0, true);
    EXPECT_EQ((*boosted)[1].Count(), 4.0);
    EXPECT_EQ(list[1].Count(), 2.0) << "copies leave the input alone";
    Item::BoostItems(&list, 1.0, false);
    EXPECT_EQ(list[0].Count(), 20.0);
    // A null input list gives no result list rather than an empty one.
    EXPECT_FALSE(Item::BoostItems(nullptr, 1.0, true));
}

TEST_F(ItemValuesTest, DynamicCountsAreFormulasAndNumbersWriteAsPlainDecimals) {
    ItemDynamic dynamic;
    EXPECT_EQ(dynamic.id(), -1);
    EXPECT_EQ(dynamic.CountFormula(), "1");
    ItemDynamic scaled(kCoin, "L * 10");
    EXPECT_TRUE(scaled.GotArgument("L"));
    EXPECT_FALSE(scaled.GotArgument("T"));
    const std::vector<Expression::Arg> args{{"L", 3.0}};
    EXPECT_EQ(scaled.GetCount(args), 30.0);
    EXPECT_EQ(scaled.AsItem(args).id(), kCoin);
    EXPECT_EQ(scaled.ToString(), "coin xL * 10");
    // A formula that breaks off counts as 0 and does not throw.
    EXPECT_EQ(ItemDynamic(kCoin, "2 *").GetCount(), 0.0);

    struct Case {
        double value;
        const char* text;
    };
    // Numbers are stored as formula text without an exponent, and reading that text must give back
    // exactly the same double, also for 1e20 and 0.1.
    for (const Case& c : {Case{1e20, "100000000000000000000"}, Case{0.1, "0.1"}, Case{-2.5, "-2.5"}}) {
        ItemDynamic written(kCoin, 0.0);
        written.SetCount(c.value);
        EXPECT_EQ(written.CountFormula(), c.text);
        EXPECT_EQ(written.AsItem().Count(), c.value);
        ItemDynamic converted(Item(kGem, c.value));
        EXPECT_EQ(converted.id(), kGem);
        EXPECT_EQ(converted.AsItem().Count(), c.value);
    }
}

TEST_F(ItemValuesTest, DynamicCopiesListsAndIdentity) {
    // Copying an unknown item falls back to the default formula "1" here, while the copy of a
    // plain item falls back to count 0.
    const ItemDynamic unknown(kUnknown, "5");
    const ItemDynamic copy(&unknown);
    EXPECT_EQ(copy.id(), -1);
    EXPECT_EQ(copy.CountFormula(), "1");
    const ItemDynamic gems(Item::Gem(), "2 * L");
    EXPECT_EQ(gems.Clone().CountFormula(), "2 * L");
    EXPECT_TRUE(ItemDynamic::IsIdentical(&gems, &gems));
    const ItemDynamic same(kGem, "2 * L");
    // Identity compares the formula text, so the missing spaces already make a difference,
    // although "2*L" and "2 * L" have the same value. The == operator looks at the definition
    // alone.
    const ItemDynamic other(kGem, "2*L");
    EXPECT_TRUE(ItemDynamic::IsIdentical(&gems, &same));
    EXPECT_FALSE(ItemDynamic::IsIdentical(&gems, &other));
    EXPECT_TRUE(gems == other);
    EXPECT_TRUE(unknown.Equals(nullptr));

    const std::vector<Item> items{{kCoin, 1e20}, {kGem, 0.1}};
    auto dynamics = ItemDynamic::AsItemsDynamic(&items);
    ASSERT_TRUE(dynamics);
    const auto back = ItemDynamic::AsItems(&*dynamics);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].Count(), 1e20);
    EXPECT_EQ((*back)[1].Count(), 0.1);
    EXPECT_FALSE(ItemDynamic::AsItemsDynamic(nullptr));
    EXPECT_FALSE(ItemDynamic::AsItems(nullptr));
}

TEST_F(ItemValuesTest, ALightItemConvertsOnceAndKeepsThatItem) {
    ItemLight light;
    EXPECT_EQ(light.id(), 0);
    EXPECT_EQ(light.Count(), 0.0);
    light.SetCount(5.0);
    // The first conversion fixes the plain item at id 0 and count 5. The later setters change the
    // light item, as Data() shows, but conversions go on returning the kept item.
    const Item first = light;
    light.SetCount(9.0);
    light.setId(kGem);
    EXPECT_EQ(light.AsItem().Count(), 5.0);
    EXPECT_EQ(static_cast<Item>(light).id(), 0);
    EXPECT_EQ(first.Count(), 5.0);
    EXPECT_EQ(light.Data(), Item::Gem());
    light.SetData(nullptr);
    EXPECT_EQ(light.id(), -1);
    const std::vector<ItemLight> prices{{kCoin, 10.0}, {kGem, 1.0}};
    const std::vector<Item> converted = ItemLight::AsItems(prices);
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[1].id(), kGem);
}

TEST_F(ItemValuesTest, ARecipeTakesItsLevelFromTheProductAndCopiesDeeply) {
    const Item booster(kBooster, 2.0);
    EXPECT_EQ(ItemCraftData(&booster).Level, 3);
    EXPECT_EQ(ItemCraftData(&booster).Item.Count(), 2.0);
    const ItemCraftData fromNone(static_cast<const Item*>(nullptr));
    EXPECT_EQ(fromNone.Item.id(), -1);
    EXPECT_EQ(fromNone.Item.Count(), 0.0);
    EXPECT_EQ(fromNone.Level, 1);
    // A recipe made from a definition takes the level 3 from it, but has no amount to copy, so its
    // count is 0.
    const ItemCraftData fromDefinition(Item::Get(kBooster));
    EXPECT_EQ(fromDefinition.Item.Count(), 0.0);
    EXPECT_EQ(fromDefinition.Level, 3);

    ItemCraftData recipe(&booster);
    recipe.Time = 90;
    // The unknown ingredient is there to show that copying a recipe turns id 77 into -1.
    recipe.Components = {{kPlank, 2.0}, {kUnknown, 1.0}};
    ItemCraftData copy(&recipe);
    copy.Components[0].SetCount(7.0);
    EXPECT_EQ(recipe.Components[0].Count(), 2.0);
    EXPECT_EQ(copy.Components[1].id(), -1) << "each ingredient is copied by the item copy";
    EXPECT_EQ(copy.Time, 90);
    // Copying a recipe onto itself must not empty the ingredient list before reading it.
    recipe.CopyFrom(recipe);
    EXPECT_EQ(recipe.Components.size(), 2u);
    EXPECT_EQ(recipe.ToString(), booster.ToString() + " / Level 3 / " + Clocks::SecToTime(90.0f));
}

}  // namespace
