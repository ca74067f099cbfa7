#include "foundation/EntityData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "foundation/EntityBuildData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/IEntityBuyer.h"
#include "player/Player.h"

namespace {

using Result = EntityData::CanBuyResult;

// A player of a chosen level owning chosen counts.
class StandInBuyer : public IEntityBuyer {
public:
    int32_t level = 1;
    // Keyed by the definition's address; a definition that is not listed counts as owned zero
    // times.
    std::map<const EntityData*, int32_t> owned;

    // The player is ignored, so the tests can ask on behalf of nobody and still get the chosen
    // level.
    int32_t GetLevel(const Player* /*player*/) const override { return level; }
    int32_t GetCount(const Player* /*player*/, const EntityData& definition) const override {
        auto it = owned.find(&definition);
        return it == owned.end() ? 0 : it->second;
    }
};

EntityBuildData Pack(int32_t level, int32_t maxSelfCount) {
    EntityBuildData pack;
    pack.level = level;
    pack.maxSelfCount = maxSelfCount;
    return pack;
}

class EntityDataTest : public ::testing::Test {
protected:
    EntityDataTest() : previous(IEntityBuyer::Use(&buyer)) {
        database = engine::DataObject::Create<EntityDatabase>("entities");
        // The packs are A for level 1 with a limit of 1, B for level 5 with 2, and C for level 10
        // with 3. The expected values of most tests here follow from these numbers.
        fountain = Add("fountain", {Pack(1, 1), Pack(5, 2), Pack(10, 3)});
    }
    ~EntityDataTest() override {
        IEntityBuyer::Use(previous);
        EntityData::OnCanBuy.Clear();
    }

    EntityData* Add(const std::string& name, std::vector<EntityBuildData> packs) {
        auto* definition = engine::DataObject::Create<EntityData>(name);
        // Taking the size before the entry is added makes the id equal to its position in the
        // list.
        definition->id = static_cast<int32_t>(database->entries.size());
        // A new definition starts with one default pack; this assignment replaces it, so an empty
        // list makes a definition that has no pack at all.
        definition->shopPacks = std::move(packs);
        definition->Owner(database);
        database->entries.emplace_back(definition);
        return definition;
    }
    // A pointer into the vector: it holds as long as no test adds packs to the fountain or removes
    // them.
    const EntityBuildData* A() const { return &fountain->shopPacks[0]; }
    const EntityBuildData* B() const { return &fountain->shopPacks[1]; }
    const EntityBuildData* C() const { return &fountain->shopPacks[2]; }

    engine::Runtime runtime;
    StandInBuyer buyer;
    const IEntityBuyer* previous;
    EntityDatabase* database = nullptr;
    EntityData* fountain = nullptr;
};

TEST_F(EntityDataTest, PackSelectionFollowsLevelAndOwnedCount) {
    // The candidate is the pack whose limit still leaves room for one more, and the level is
    // tested on it afterwards. With level 6 and 2 owned, A and B are used up, so C is the
    // candidate, but it needs level 10 and is given with FailInsufficientLevel. With 3 owned even
    // C is used up, which leaves no pack and FailLimitReached.
    struct Row {
        int32_t level;
        int32_t owned;
        int last;  // 0, 1, 2 for A, B, C; -1 for none
        Result lastFlags;
        int pack;
        Result canBuy;
    };
    const Row rows[] = {
        {1, 0, 0, Result::Success, 0, Result::Success},
        {1, 1, 1, Result::FailInsufficientLevel, 1, Result::FailInsufficientLevel},
        {6, 1, 1, Result::Success, 1, Result::Success},
        {6, 2, 2, Result::FailInsufficientLevel, 2, Result::FailInsufficientLevel},
        {12, 3, -1, Result::FailLimitReached, -1, Result::FailLimitReached},
    };
    auto packAt = [this](int index) { return index < 0 ? nullptr : &fountain->shopPacks[index]; };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + ", owned " + std::to_string(row.owned));
        buyer.level = row.level;
        buyer.owned[fountain] = row.owned;
        // Reset for each row, since the selection adds its flags to whatever is already there.
        Result flags = Result::Success;
        EXPECT_EQ(fountain->GetPackLast(flags), packAt(row.last));
        EXPECT_EQ(flags, row.lastFlags);
        EXPECT_EQ(fountain->GetPack(), packAt(row.pack));
        EXPECT_EQ(fountain->CanBuy().Type, row.canBuy);
    }
}

TEST_F(EntityDataTest, FlagsAreAddedToWhatTheCallerHas) {
    Result flags = Result::FailCustom;
    EXPECT_EQ(fountain->GetPackLast(flags, 12, EntityData::kAnyPopulation, 3), nullptr);
    EXPECT_EQ(flags, Result::FailCustom | Result::FailLimitReached);

    EntityData* bare = Add("bare", {});
    flags = Result::Success;
    EXPECT_EQ(bare->GetPackLast(flags, 10, 0, 0), nullptr);
    // Having no packs is a reason of its own and is not reported as a reached limit.
    EXPECT_EQ(flags, Result::FailNotBuyable);
    EXPECT_EQ(bare->CanBuy().Type, Result::FailNotBuyable);
}

TEST_F(EntityDataTest, PopulationStandsInTheWayWhenItIsBelowTheLevelReached) {
    // The first pack needs a population of 5 and the second 50, so a population of 10 satisfies
    // one and not the other.
    EntityData* hall = Add("hall", {Pack(1, 1), Pack(2, 2)});
    hall->shopPacks[0].PopulationRequired = 5;
    hall->shopPacks[1].PopulationRequired = 50;
    Result flags = Result::Success;
    // Level 2 reaches the second pack, but only the first is populated.
    EXPECT_EQ(hall->GetPackLast(flags, 2, 10, 1), nullptr);
    EXPECT_EQ(flags, Result::FailPoplulationLimit);
    flags = Result::Success;
    // No pack is populated at all.
    EXPECT_EQ(hall->GetPackLast(flags, 1, 0, 0), nullptr);
    EXPECT_EQ(flags, Result::FailPoplulationLimit);
    flags = Result::Success;
    // Unlike GetPackLast, the closest pack is still handed back when population is what stands in
    // the way, together with the flag that says so.
    EXPECT_EQ(hall->GetPackClosest(flags, 5, 10, 0), &hall->shopPacks[1]);
    EXPECT_EQ(flags, Result::FailPoplulationLimit);
}

TEST_F(EntityDataTest, TheClosestPackIsTheFirstNotYetReached) {
    Result flags = Result::Success;
    buyer.level = 1;
    // At level 1 pack A is already reached, so the next goal is B at level 5. At level 12 every
    // pack is reached and there is nothing left to aim for.
    EXPECT_EQ(fountain->GetPackClosest(flags), B());
    EXPECT_EQ(flags, Result::FailInsufficientLevel);
    buyer.level = 12;
    EXPECT_EQ(fountain->GetPackClosest(nullptr), nullptr);
    flags = Result::Success;
    EXPECT_EQ(Add("bare", {})->GetPackClosest(flags, 1, 0, 0), nullptr);
    EXPECT_EQ(flags, Result::FailNotBuyable);
}

TEST_F(EntityDataTest, ShortcutsReadThePricingPack) {
    // Only B gets a price, a time and a reward, so these values show that B was the pack read.
    fountain->shopPacks[1].Item = Item(0, 80.0);
    fountain->shopPacks[1].time = 45;
    fountain->shopPacks[1].Rewards = {Item(3, 20.0)};
    buyer.level = 6;
    buyer.owned[fountain] = 1;
    // Level 6 with 1 owned selects B, whose limit is 2. The minimum level below is that of pack A,
    // whatever is owned.
    EXPECT_EQ(fountain->GetMaximum(), 2);
    EXPECT_EQ(fountain->GetPrice().Count(), 80.0);
    EXPECT_EQ(fountain->GetBuildTime(), 45);
    ASSERT_NE(fountain->GetBuildReward(), nullptr);
    EXPECT_EQ(fountain->GetBuildReward()->front().id(), 3);
    EXPECT_EQ(fountain->GetMinLevel(), 1);
    // Selling prices the one owned: the pack for one fewer.
    buyer.owned[fountain] = 2;
    EXPECT_EQ(fountain->SellPrice().Count(), 80.0);
    // With 2 owned the next purchase falls to C, which still has the default price of 1.
    EXPECT_EQ(fountain->GetPrice().Count(), 1.0);

    EntityData* bare = Add("bare", {});
    // Without packs the minimum level is -1, while price, time and maximum are 0 and the reward is
    // null.
    EXPECT_EQ(bare->GetMinLevel(), -1);
    EXPECT_EQ(bare->GetPrice().Count(), 0.0);
    EXPECT_EQ(bare->GetBuildTime(), 0);
    EXPECT_EQ(bare->GetBuildReward(), nullptr);
    EXPECT_EQ(bare->GetMaximum(), 0);
}

TEST_F(EntityDataTest, AParentIsTestedOnThePricingPack) {
    EntityData* sawmill = Add("sawmill", {Pack(1, -1)});
    EntityData* workshop = Add("workshop", {Pack(1, 1)});
    // The workshop needs two sawmills. One owned is refused although level and limit are fine, and
    // a second one lifts the refusal.
    workshop->shopPacks[0].Parent = sawmill;
    workshop->shopPacks[0].minParentCount = 2;
    buyer.owned[sawmill] = 1;
    EXPECT_EQ(workshop->CanBuy().Type, Result::FailNeedParent);
    EXPECT_EQ(workshop->CanBuy().Message, "FailNeedParent");
    EXPECT_EQ(workshop->GetParent(), sawmill);
    EXPECT_EQ(workshop->GetParentsRequired(), 2);
    buyer.owned[sawmill] = 2;
    EXPECT_EQ(workshop->CanBuy().Type, Result::Success);
}

TEST_F(EntityDataTest, ARefusingHookAddsFailCustomWithItsMessage) {
    std::vector<std::string> seen;
    // Hooks run in order of subscription and share the same answer and message, so the second sees
    // what the first one wrote.
    EntityData::OnCanBuy.Subscribe([&](const EntityData*, bool& canBuy, std::string& message) {
        seen.push_back(message);
        canBuy = false;
        message = "The mayor says no";
    });
    EntityData::OnCanBuy.Subscribe(
        [&](const EntityData*, bool& canBuy, std::string& message) { seen.push_back(canBuy ? "yes" : message); });
    buyer.level = 1;
    buyer.owned[fountain] = 1;
    const EntityData::CanBuyInfo info = fountain->CanBuy();
    // The hook's refusal is added to the level failure already found, while its text replaces the
    // message.
    EXPECT_EQ(info.Type, Result::FailInsufficientLevel | Result::FailCustom);
    EXPECT_EQ(info.Message, "The mayor says no");
    // The first hook is offered "FailCustom" as the message, even though the failure found before
    // it was the level.
    EXPECT_EQ(seen, (std::vector<std::string>{"FailCustom", "The mayor says no"}));
}

TEST_F(EntityDataTest, AHookThatOnlyChangesTheMessageChangesNothing) {
    // The message counts only together with a refusal; as canBuy stays true, the text is dropped.
    EntityData::OnCanBuy.Subscribe([](const EntityData*, bool&, std::string& message) { message = "Fine by me"; });
    const EntityData::CanBuyInfo info = fountain->CanBuy();
    EXPECT_EQ(info.Type, Result::Success);
    EXPECT_EQ(info.Message, "Success");
}

TEST_F(EntityDataTest, AnAnswerMadeFromFlagsNamesTheLowestOne) {
    // The message names the lowest set bit that has a name: 6 is 2 + 4 and is named after 2, and
    // 96 is 32 + 64 and is named after 32. 64 and 192 contain no named bit, so the message is
    // empty.
    const std::pair<int, const char*> cases[] = {{0, "Success"},
                                                 {1, "FailNotBuyable"},
                                                 {2, "FailInsufficientLevel"},
                                                 {6, "FailInsufficientLevel"},
                                                 {8, "FailNeedParent"},
                                                 {16, "FailPoplulationLimit"},
                                                 {32, "FailCustom"},
                                                 {96, "FailCustom"},
                                                 {64, ""},
                                                 {192, ""}};
    for (const auto& [bits, message] : cases) {
        const EntityData::CanBuyInfo info(static_cast<Result>(bits));
        EXPECT_EQ(info.Message, message) << bits;
        // The conversion gives the bits back unchanged, including those without a name.
        EXPECT_EQ(static_cast<Result>(info), static_cast<Result>(bits));
    }
}

TEST_F(EntityDataTest, NewsTellsWhatALevelBrings) {
    // The fountain is new at level 1, where its first pack opens. Levels 5 and 10 raise its limit
    // from 1 to 2 and from 2 to 3, so the reported count is the gain of 1 and not the new limit.
    // No pack starts at level 3, so it brings nothing.
    struct Case {
        int32_t level;
        std::vector<std::string> newEntities;
        std::vector<int32_t> capacity;
    };
    const Case cases[] = {{1, {"fountain"}, {}}, {3, {}, {}}, {5, {}, {1}}, {10, {}, {1}}};
    buyer.owned[fountain] = 3;  // the player's own count plays no part
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const EntityDatabase::NewsReport news = EntityDatabase::GetNews(c.level);
        std::vector<std::string> names;
        for (const auto& definition : news.NewEntities)
            names.push_back(definition->engine::DataObject::Name());
        EXPECT_EQ(names, c.newEntities);
        std::vector<int32_t> changes;
        for (const auto& change : news.IncreasedCapacity) {
            EXPECT_EQ(change.Entity.Get(), fountain);
            changes.push_back(change.Count);
        }
        EXPECT_EQ(changes, c.capacity);
        EXPECT_TRUE(news.NewReceipes.empty());
        EXPECT_TRUE(news.Unlocked.empty());
    }
}

TEST_F(EntityDataTest, APackSaysItsLevelAndLimit) {
    EXPECT_EQ(Pack(5, 2).ToString(), "Shop Pack (Level 5, 2)");
    // Zero and negative limits are both written as infinite.
    EXPECT_EQ(Pack(1, 0).ToString(), "Shop Pack (Level 1, Infinite)");
    EXPECT_EQ(Pack(1, -1).ToString(), "Shop Pack (Level 1, Infinite)");
    const EntityBuildData defaults;
    EXPECT_EQ(defaults.maxSelfCount, -1);
    EXPECT_EQ(defaults.Item.id(), 0);
    EXPECT_EQ(defaults.price(), 1.0);
    EXPECT_EQ(defaults.level, 1);
    // A definition built without any setup already holds one pack.
    EXPECT_EQ(EntityData().shopPacks.size(), 1u);
}

TEST(EntityBuyerTest, ThePlayersOwnFactsReadItsLevel) {
    engine::Runtime runtime;
    EXPECT_EQ(IEntityBuyer::Get().GetLevel(nullptr), 0);  // no player at all
    engine::Object* object = engine::Object::Create("player");
    // Kept inactive so that adding the component does not wake it; the level is then written
    // straight into the field.
    object->SetActive(false);
    auto* player = object->AddComponent<Player>();
    player->_level = 7;
    const IEntityBuyer& facts = IEntityBuyer::Get();
    EXPECT_EQ(facts.GetLevel(player), 7);
    // The player made first is the own one, which a player of none stands for.
    ASSERT_EQ(Player::Current(), player);
    EXPECT_EQ(facts.GetLevel(nullptr), 7);
    EntityData sawmill;
    EXPECT_EQ(facts.GetCount(player, sawmill), 0);
}

}  // namespace
