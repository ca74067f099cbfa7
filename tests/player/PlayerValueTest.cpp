/*
 * Checks the gem count and money figure a player's PlayerValue keeps, and the formulas computed
 * from them. The record is read and written as JSON, the count follows the own player's item
 * changes, and the formulas combine it with the level. The last test runs the same part as the
 * shipped scene sets it up.
 */
#include <gtest/gtest.h>

#include <string>

#include "ItemsFixture.h"
#include "engine/reflect/SceneLoader.h"
#include "player/PlayerValue.h"

namespace {

class PlayerValueTest : public ItemsFixture {
protected:
    Player* MakeOwn() { return MakeItemsPlayer({MakeStorage("main", 0, 99999)}, {Item(kGem, 20)}); }
    // Goes through the player's own reference, which must be set already; it is dereferenced
    // without a check.
    static PlayerValue& Value(Player* player) { return *player->LifeTimeValue; }
};

TEST_F(PlayerValueTest, TheRecordReadsAWholeGemCountThatDefaultsToTwiceTheLevel) {
    Player* own = MakeOwn();
    own->level(7);
    PlayerValue& value = Value(own);
    struct Case {
        const char* record;
        float ltv;
        double gems;
    };
    // Halves round to the even neighbour: 40.5 gives 40 and 41.5 gives 42, while 40.6 gives 41. A
    // missing or non-numeric count falls back to twice the level, here 2 * 7 = 14, and a missing
    // ltv to 0.
    for (const Case& c : {Case{"{}", 0.0f, 14.0}, Case{R"({"ltv": 1.5, "gem": 40})", 1.5f, 40.0},
                          Case{R"({"gem": 40.5})", 0.0f, 40.0}, Case{R"({"gem": 41.5, "ltv": 2})", 2.0f, 42.0},
                          Case{R"({"gem": 40.6})", 0.0f, 41.0}, Case{R"({"gem": "many"})", 0.0f, 14.0}}) {
        value.Deserialize(JsonObject::FromJson(c.record));
        EXPECT_EQ(value.CrudeLTV(), c.ltv) << c.record;
        EXPECT_EQ(value.gemsSpent, c.gems) << c.record;
    }
    // Without a record nothing changes.
    value.Deserialize(nullptr);
    EXPECT_EQ(value.gemsSpent, 14.0);
    value.crudeLTV = 0.1f;
    value.gemsSpent = -3.0;
    // The float is written in its short form, 0.1, and not with the digits that widening it to
    // double would show.
    EXPECT_EQ(value.Serialize()->ToJson(), R"({"ltv":0.1,"gem":-3})");
}

TEST_F(PlayerValueTest, EveryOwnGemChangeCountsAndAFriendsDoNot) {
    Player* own = MakeOwn();
    PlayerValue& value = Value(own);
    // Taken after the setup, so the gems the player starts with do not matter.
    const double start = value.gemsSpent;
    own->Items->AddItem(kGem, 100.0);
    own->Items->RemoveItem(kGem, 30.0);
    own->Items->AddItem(kCoin, 500.0);
    // 100 added and 30 removed give 70; the coins leave the count alone.
    EXPECT_EQ(value.gemsSpent, start + 70.0);

    Player* visited = Player::Create();
    Frames(1);
    visited->Items->AddItem(kGem, 1000.0);
    EXPECT_EQ(value.gemsSpent, start + 70.0);
}

TEST_F(PlayerValueTest, TheFormulasSeeTheLevelTheGemsAndTheSpendingPower) {
    Player* own = MakeOwn();
    own->level(4);
    PlayerValue& value = Value(own);
    value.whaleDefiner.Formula("S / L");
    value.gemStoringNorm.Formula("L + SP * 10");
    value.coinStoringNorm.Formula("L * 100");
    value.gemsSpent = 10.0;
    // With S = 10 and L = 4, S / L is 2.5. The next norm uses that result as SP: 4 + 2.5 * 10 =
    // 29, and the coin norm is 4 * 100 = 400.
    EXPECT_EQ(value.SpendingPower(), 2.5);
    EXPECT_EQ(value.GemStoringNorm(), 29.0);
    EXPECT_EQ(value.CoinStoringNorm(), 400.0);
    value.whaleDefiner.Formula("");
    EXPECT_EQ(value.SpendingPower(), 0.0);
}

TEST_F(PlayerValueTest, TheShippedPlayersCarryTheFormulasAndClasses) {
    engine::SceneLoader loader;
    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    // The own player's load is spread over several frames and must be done before Loaded() holds.
    Frames(6);
    Player* own = Player::Current();
    ASSERT_TRUE(own && own->Loaded());
    Player* visited = Player::Create();
    for (Player* player : {own, visited}) {
        PlayerValue& value = Value(player);
        EXPECT_FALSE(value.whaleDefiner.Formula().empty());
        EXPECT_FALSE(value.gemStoringNorm.Formula().empty());
        EXPECT_FALSE(value.coinStoringNorm.Formula().empty());
        EXPECT_EQ(value.Staying(), StayingType::Unknown);
        EXPECT_EQ(value.Spending(), SpendingType::NotSpend);
        EXPECT_EQ(value.whaleDefiner.Formula(), Value(own).whaleDefiner.Formula());
    }
    Value(own).gemsSpent = 32.0;
    own->level(1);
    // 30 / 11 has no exact binary form, so the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(Value(own).SpendingPower(), 30.0 / 11.0);
}

}  // namespace
