/*
 * Small price tables are given to a pricing component, and its static functions turn seconds,
 * coins and items into gems. An amount picks a row, the row gives a fixed price or evaluates a
 * formula, and hooks may then adjust the result; quest kinds pass the time price through one more
 * formula. Items go by their coin worth, with a floor for goods. The static functions reach the
 * tables through the active instance, so without one the table prices are 0.
 */
#include "player/GamePricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ItemsFixture.h"

namespace {

// The sample tables: seconds 60 -> 1, 3600 -> 10, 86400 -> "V / 3600"; coins 100 -> 1, 10000 -> 50. The lootbox
// kind halves the time price.
class GamePricingTest : public ItemsFixture {
protected:
    // The object stays inactive until the tables are filled, so the component becomes active with
    // its data complete. The event is static and is cleared on both sides, since handlers may
    // refer to a test's locals.
    GamePricingTest() {
        GamePricing::PriceCalculationModified.Clear();
        engine::Object* object = engine::Object::Create("Pricing");
        object->SetActive(false);
        pricing = object->AddComponent<GamePricing>();
        pricing->TimeToGems = {Row(60, 1), Row(3600, 10), Row(86400, 0, "V / 3600")};
        pricing->CoinToGems = {Row(100, 1), Row(10000, 50)};
        pricing->QuestFormula = {ExpressionSavedArgs(""), ExpressionSavedArgs("X / 2")};
        object->SetActive(true);
    }
    ~GamePricingTest() override { GamePricing::PriceCalculationModified.Clear(); }

    static GamePricing::ValuePrice Row(int32_t value, int32_t price, std::string formula = {}) {
        GamePricing::ValuePrice row;
        row.Value = value;
        row.Price = price;
        row.Expression = ExpressionSavedArgs(std::move(formula));
        return row;
    }

    GamePricing* pricing = nullptr;
};

TEST_F(GamePricingTest, TheFirstRowThatReachesTheAmountPricesIt) {
    ASSERT_EQ(GamePricing::instance(), pricing);
    struct Case {
        double seconds;
        double gems;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows are picked, not interpolated: 61 skips the row for 60 and takes the flat 10 of the row
    // for 3600. 7200 falls to the last row, where 7200 / 3600 = 2, so a longer time can cost less.
    // Amounts past the last row still use it: 95400 / 3600 = 26.5. Zero, negative and NaN amounts
    // give 0.
    for (const Case& c : {Case{0, 0}, Case{-5, 0}, Case{nan, 0}, Case{1, 1}, Case{60, 1}, Case{61, 10}, Case{3600, 10},
                          Case{7200, 2}, Case{86400, 24}, Case{90000, 25}, Case{95400, 26.5}})
        EXPECT_DOUBLE_EQ(GamePricing::FindValue(pricing->TimeToGems, c.seconds), c.gems) << c.seconds;
    std::vector<GamePricing::ValuePrice> empty;
    EXPECT_EQ(GamePricing::FindValue(empty, 50), 0.0);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(0), 0.0) << "a finished job is free";
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(int64_t{95400}), 26.5) << "not rounded";
}

TEST_F(GamePricingTest, ARowFormulaReadsTheOwnPlayersLevel) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99));
    player->_level = 3;
    GamePricing::ValuePrice row = Row(10, 7, "L * 10 + V");
    // L is the player's level and V the amount passed in, not the row's own value: 3 * 10 + 4 =
    // 34. The fixed price of 7 counts only in the row without a formula.
    EXPECT_DOUBLE_EQ(row.GetFinalPrice(4), 34.0);
    EXPECT_DOUBLE_EQ(Row(10, 7).GetFinalPrice(4), 7.0);
}

TEST_F(GamePricingTest, GoodsCostAGemPerUnitAtLeastAndCurrenciesHaveNoFloor) {
    struct Case {
        Item item;
        double gems;
    };
    // Apples are worth 10 coins, planks nothing; gems 100 coins.
    for (const Case& c : {Case{{kPlank, 3}, 3}, Case{{kApple, 3}, 3}, Case{{kApple, 20}, 50}, Case{{kCoin, 500}, 50},
                          Case{{kCoin, 50}, 1}, Case{{kGem, 1}, 1}, Case{{kCoin, 0}, 0}, Case{{999, 5}, 0}})
        EXPECT_DOUBLE_EQ(GamePricing::ItemPrice(&c.item), c.gems) << c.item.ToString();
    EXPECT_EQ(GamePricing::ItemPrice(static_cast<const Item*>(nullptr)), 0.0);
    const std::vector<Item> list{{kPlank, 3}, {kCoin, 500}};
    // The list adds up its items: 3 for the planks by the floor and 50 for the coins.
    EXPECT_DOUBLE_EQ(GamePricing::ItemPrice(&list), 53.0);
    EXPECT_EQ(GamePricing::ItemPrice(static_cast<const std::vector<Item>*>(nullptr)), 0.0);
}

TEST_F(GamePricingTest, AQuestKindPricesThroughItsOwnFormula) {
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200, QuestType::None), 2.0) << "an empty text is no formula";
    // X stands for the time price, so 7200 seconds give 2 / 2 = 1.
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200, QuestType::Lootbox), 1.0);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(10800, QuestType::Lootbox), 2.0) << "1.5 rounds to even";
    pricing->QuestFormula.resize(1);
    // The kind serves as an index into the formulas; past the end, the plain time price of 2 is
    // used, not halved.
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200, QuestType::Lootbox), 2.0) << "a kind without an entry";
    pricing->QuestFormula.clear();
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200, QuestType::None), 2.0);
}

TEST_F(GamePricingTest, TheAdjustmentHooksChangeThePriceAndAnnounceThemselves) {
    int modified = 0;
    GamePricing::PriceCalculationModified.Subscribe([&] { ++modified; });
    const auto time = GamePricing::AddTimePriceCalculate([](double& price) { price += 1; });
    EXPECT_EQ(modified, 1);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200), 3.0);
    // The time price 2 becomes 3 by the hook, the formula halves it to 1.5, rounding gives 2 and
    // the hook makes it 3. Rounding must come before the second hook: 1.5 + 1 = 2.5 would round to
    // the even 2.
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200, QuestType::Lootbox), 3.0)
        << "the hook adjusts the time price and then the quest price";
    const auto coin = GamePricing::AddCoinPriceCalculate([](double& price) { price *= 2; });
    EXPECT_EQ(modified, 2);
    EXPECT_DOUBLE_EQ(GamePricing::CoinPrice(500), 100.0);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200), 3.0) << "each hook prices its own kind";
    // Removing a hook needs the token from its registration and announces itself as adding does,
    // hence four events in all.
    GamePricing::RemoveTimePriceCalculate(time);
    GamePricing::RemoveCoinPriceCalculate(coin);
    EXPECT_EQ(modified, 4);
    EXPECT_DOUBLE_EQ(GamePricing::SpeedUpPrice(7200), 2.0);
    EXPECT_DOUBLE_EQ(GamePricing::CoinPrice(500), 50.0);
}

TEST_F(GamePricingTest, WithoutAPricingObjectEverythingIsFree) {
    // Deactivating the object is enough to clear the instance; the component need not be
    // destroyed.
    pricing->Owner().SetActive(false);
    EXPECT_EQ(GamePricing::instance(), nullptr);
    EXPECT_EQ(GamePricing::SpeedUpPrice(7200), 0.0);
    EXPECT_EQ(GamePricing::CoinPrice(500), 0.0);
    const Item planks(kPlank, 3);
    EXPECT_DOUBLE_EQ(GamePricing::ItemPrice(&planks), 3.0) << "the per-unit floor still holds";
}

}  // namespace
