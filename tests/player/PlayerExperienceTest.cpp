/*
 * Checks how held experience turns into levels. A check spends the current level's row, raises the
 * level and pays the reward of the level reached, and repeats while the remainder is enough; it
 * runs after a gain and at the end of a load. The rows come from a table component published
 * through DB::LevelData, which tests may edit in place. The closing effects of a reward wait in a
 * static stack until the next level or ApplyRewardEffects plays them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsFixture.h"
#include "player/_PlayerExperience.h"

namespace {

using Names = std::vector<std::string>;

// A level table of three rows, 100, 200 and 300 experience; reaching level 2 gives 50 coins and an apple seed,
// reaching level 3 gives 3 gems.
class PlayerExperienceTest : public ItemsFixture {
protected:
    PlayerExperienceTest() {
        table = engine::Object::Create("Levels")->AddComponent<PlayerExperience>();
        // Row n - 1 belongs to level n: its experience is the cost of leaving that level, its
        // reward is paid on arriving there.
        table->levels = {{100, {}}, {200, {{kCoin, 50}, {kApple, 1}}}, {300, {{kGem, 3}}}};
        DB::LevelData = table;
    }
    // The pointer is static and would otherwise carry this test's table into the next one.
    ~PlayerExperienceTest() override { DB::LevelData = nullptr; }

    Player* MakeLevelPlayer(std::vector<Item> defaults = {}) {
        Player* player = MakeItemsPlayer(GoodsAndMain(99), std::move(defaults));
        // Calls such as maxExp() take no player, so the tests depend on this one being current.
        EXPECT_EQ(Player::Current(), player);
        return player;
    }
    static Names EndLines(const ItemEvents& events) {
        Names ends;
        // Keeps just the lines that begin with "end ", the one kind of event a held reward delays.
        for (const std::string& line : events.lines)
            if (line.rfind("end ", 0) == 0) ends.push_back(line);
        return ends;
    }

    PlayerExperience* table = nullptr;
};

TEST_F(PlayerExperienceTest, OneCheckPassesSeveralLevelsAndHoldsOnlyTheLastReward) {
    Player* player = MakeLevelPlayer();
    PlayerItems& items = *player->Items;
    ItemEvents events(items);
    std::vector<int32_t> levelUps;
    Player::OnLevelUp.Subscribe([&](Player* p) { levelUps.push_back(p->level()); });

    // 350 - 100 - 200 leaves 50 at level 3. Both rewards are in the counts at once, even though
    // the effects of the last one are still waiting.
    EXPECT_TRUE(items.AddItem(kExp, 350));
    EXPECT_EQ(player->level(), 3);
    EXPECT_EQ(items.ItemCount(kExp), 50.0);
    EXPECT_EQ(items.ItemCount(kCoin), 50.0);
    EXPECT_EQ(items.ItemCount(kApple), 1.0);
    EXPECT_EQ(items.ItemCount(kGem), 3.0);
    EXPECT_EQ(levelUps, (std::vector<int32_t>{2, 3}));
    // The reward of level 2 flies when level 3 is reached, without the table as its source; level 3's waits.
    EXPECT_EQ(EndLines(events), (Names{"end 3 350 Normal", "end 3 -100 Normal", "end 3 -200 Normal", "end 0 50 Normal",
                                       "end 5 1 Normal first"}));
    ASSERT_TRUE(PlayerExperience::lastRewardStack);
    ASSERT_EQ(PlayerExperience::lastRewardStack->Stack.size(), 1u);
    EXPECT_EQ(PlayerExperience::lastRewardStack->Stack[0].Object.Get(), &table->Owner());

    events.lines.clear();
    PlayerExperience::ApplyRewardEffects();
    // The second call finds the stack already used up; otherwise the gem line would appear twice.
    PlayerExperience::ApplyRewardEffects();
    EXPECT_EQ(EndLines(events), (Names{"end 1 3 Normal"}));
    EXPECT_FALSE(PlayerExperience::lastRewardStack);
    EXPECT_FALSE(PlayerItems::EffectDelayActive());
}

TEST_F(PlayerExperienceTest, TheTopLevelSpendsNothing) {
    Player* player = MakeLevelPlayer();
    EXPECT_EQ(PlayerExperience::maxExp(), 100);
    player->level(3);
    // The last row still has a cost of 300, but with no row after it maxExp answers -1, and the
    // 5000 added below stay unspent.
    EXPECT_EQ(PlayerExperience::maxExp(), -1);
    EXPECT_EQ(PlayerExperience::ExpAtLevel(3), 300);
    EXPECT_EQ(PlayerExperience::ExpAtLevel(4), 0);
    EXPECT_EQ(PlayerExperience::ExpAtLevel(0), 0);
    player->Items->AddItem(kExp, 5000);
    EXPECT_EQ(player->level(), 3);
    EXPECT_EQ(player->Items->ItemCount(kExp), 5000.0);
}

TEST_F(PlayerExperienceTest, ExperienceHeldAtTheEndOfALoadLevelsUp) {
    Player* player = MakeLevelPlayer({{kExp, 150}});
    EXPECT_EQ(player->level(), 2);
    EXPECT_EQ(player->Items->ItemCount(kExp), 50.0);
}

TEST_F(PlayerExperienceTest, ARewardOfExperienceCountsTowardTheNextLevelOfTheSameCheck) {
    // Leaving level 1 spends the 100, the reward brings 250, and leaving level 2 takes 200 of it,
    // which leaves 50. This needs the count to be read again after each reward.
    table->levels[1].reward = {{kExp, 250}};
    Player* player = MakeLevelPlayer();
    player->Items->AddItem(kExp, 100);
    EXPECT_EQ(player->level(), 3);
    EXPECT_EQ(player->Items->ItemCount(kExp), 50.0);
}

TEST_F(PlayerExperienceTest, NeedsGrantsQuartersAndBasicRewards) {
    Player* player = MakeLevelPlayer();
    PlayerItems& items = *player->Items;
    items.GetStorage(kExp)->Add(kExp, 30, PlayerItems::ProcessMethod::NoCheck);
    EXPECT_EQ(_PlayerExperience::ExpNeedToLevel(player), 70.0);
    // The costs of the levels in between are summed, less what is held: 100 + 200 - 30 = 270. For
    // level 9 all three rows count, 600 - 30 = 570.
    EXPECT_EQ(_PlayerExperience::ExpNeedToLevel(player, 3), 270.0);
    EXPECT_EQ(_PlayerExperience::ExpNeedToLevel(player, 1), 0.0);
    EXPECT_EQ(_PlayerExperience::ExpNeedToLevel(player, 9), 570.0) << "rows past the table add nothing";

    struct Case {
        double held;
        int32_t quarter;
    };
    // A quarter of the need of 100 is 25: 60 fills two, 90 three, and 150 is capped at three.
    // SetCount runs no level check, so 150 can be held at level 1.
    for (const Case& c : {Case{60, 2}, Case{90, 3}, Case{20, 0}, Case{150, 3}}) {
        items.GetItem(kExp)->SetCount(c.held);
        EXPECT_EQ(_PlayerExperience::LevelQuater(player), c.quarter) << c.held;
    }
    items.GetItem(kExp)->SetCount(30);
    // The result is as if the missing 70 were granted and the full 100 then spent.
    _PlayerExperience::LevelUp(player);
    EXPECT_EQ(player->level(), 2);
    EXPECT_EQ(items.ItemCount(kExp), 0.0);
    table->levels[1].experience = 3;
    items.GetItem(kExp)->SetCount(2);
    EXPECT_EQ(_PlayerExperience::LevelQuater(player), 0) << "a need below 4 has no quarters";
    player->level(3);
    EXPECT_EQ(_PlayerExperience::ExpNeedToLevel(player, 3), 0.0);

    // The answer has two elements, coins and then gems, with a count of 0 for what the row lacks.
    // The apple seed of level 2 is left out.
    const std::vector<Item> two = PlayerExperience::BasicReward(2);
    ASSERT_EQ(two.size(), 2u);
    const Item coins(kCoin, 50), gems(kGem, 0);
    EXPECT_TRUE(Item::IsIdentical(&two[0], &coins));
    EXPECT_TRUE(Item::IsIdentical(&two[1], &gems));
    const std::vector<Item> none = PlayerExperience::BasicReward(0);
    EXPECT_EQ(none[0].Count() + none[1].Count(), 0.0);
    EXPECT_EQ(PlayerExperience::BasicReward(3)[1].Count(), 3.0);
}

}  // namespace
