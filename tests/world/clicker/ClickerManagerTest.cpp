/*
 * Checks the clicker from authored groups and areas to paid taps: ids, names, the links from
 * groups to areas, activation, locks, taps, the pool, and the table computed from a formula's
 * text. Tests that spawn or tap first author their groups and areas, then call Start, and only
 * then activate, tap or send a player event. The outcome of a tap is read from the area's Count,
 * the group's Usages and the group's timer, which have to change together or not at all. A timer
 * of -100 stands for none. Integer draws can be queued, which fixes the order of spawns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClickerFixture.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/DB.h"
#include "foundation/ExtensionsCallbacks.h"
#include "player/PlayerExperience.h"
#include "scripting/CBQuestManager.h"

namespace {

class ClickerManagerTest : public ClickerFixture {
protected:
    // A collectible of the group out in the area, spawned from its first pair.
    ClickerObject* SpawnIn(ClickerArea& area) {
        // No frame runs between this call and the read of the objects, so the helper relies on the
        // collectible appearing within the call itself.
        area.Activate(true);
        const auto objects = area.Objects();
        // An area that spawned nothing gives null, which a test can stop on before it taps.
        return objects.empty() ? nullptr : objects.back();
    }
};

TEST_F(ClickerManagerTest, GroupIdsStartAtOneAndAreaIdsAtZero) {
    Group& first = AddGroup();
    Group& second = AddGroup();
    // Areas differ from groups here: 0 is a valid area id, as North's shows, but in a group it
    // makes Index() give out the next id, 2.
    second.index = 0;  // stored as "not given out"
    ClickerArea& north = AddArea("North", {});
    ClickerArea& south = AddArea("South", {});

    EXPECT_EQ(first.Index(), 1);
    EXPECT_EQ(second.Index(), 2);
    EXPECT_EQ(north.Index(), 0);
    EXPECT_EQ(south.Index(), 1);
    // Both counters hold the last id given out, not the next free one. Two groups end at 2, while
    // two areas end at 1 because their ids start at 0.
    EXPECT_EQ(manager->maxGroup, 2);
    EXPECT_EQ(manager->maxId, 1);
    EXPECT_EQ(first.Index(), 1) << "an id is given out once";

    Group loose;
    EXPECT_EQ(loose.Index(), -1) << "without an owner the stored id stays";
    // The index operator looks an area up by its id. An id that no area has, such as 7, gives
    // null, so the result needs a check before use.
    EXPECT_EQ((*manager)[1], &south);
    EXPECT_EQ((*manager)[7], nullptr);
    EXPECT_EQ(manager->FindGroup<Group>(2).get(), &second);
    EXPECT_EQ(manager->FindGroup<ClickerManager::ClickerGroup>(1).get(), &first);
    EXPECT_EQ(manager->FindGroup<Group>(3), nullptr);
}

TEST_F(ClickerManagerTest, TheNameFallsBackToTheAutomaticName) {
    Group group;
    EXPECT_EQ(group.Name(), "New Group");
    group.SetName("Bugs");
    EXPECT_EQ(group.Name(), "Bugs");
    // Setting the automatic name stores nothing, so a later Name() still goes through the fallback
    // instead of returning a stored copy.
    group.SetName("New Group");
    EXPECT_TRUE(group.name.empty());
    group.SetName("Bugs");
    group.SetName("");
    EXPECT_EQ(group.Name(), "New Group");
}

TEST_F(ClickerManagerTest, TheLinkMapLeavesOutUnknownGroupsAndKeepsEmptySlotsForUnknownAreas) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group}, 1);
    // Of the three saved links, the one for group 99 is dropped because there is no such group.
    // The next names area 42, which does not exist, and the real area, giving the slots {null,
    // area}. The last repeats the group with no areas and must not overwrite those slots.
    manager->_tempsLinksSaved = {{99, {area.Index()}}, {group.Index(), {42, area.Index()}}, {group.Index(), {}}};
    Start();

    auto& links = manager->Group2Areas();
    ASSERT_EQ(links.size(), 1u);
    const auto& linked = links.at(&group);
    ASSERT_EQ(linked.size(), 2u) << "the group's first entry holds";
    EXPECT_EQ(linked[0], nullptr);
    EXPECT_EQ(linked[1], &area);

    manager->Activate(&group, false);
    EXPECT_EQ(area.Count(), 1) << "the empty slot is skipped";
    EXPECT_EQ(group.Usages, 1);
}

TEST_F(ClickerManagerTest, AGroupActivatesEachLinkedAreaOnceInADrawnOrder) {
    Group& group = AddGroup();
    ClickerArea& a = AddArea("A", {&group}, 1);
    ClickerArea& b = AddArea("B", {&group}, 1);
    ClickerArea& c = AddArea("C", {&group}, 1);
    // The groups passed to AddArea say what an area can spawn, while Link says which areas the
    // manager reaches from a group. Tests that activate through the manager need both; those that
    // use SpawnIn wake the area directly and leave Link out.
    Link(group, {&a, &b, &c});
    Start();
    // The draws among the areas left ([2, 1, 0], then [2, 0], then [2]), each followed by the area's own pair.
    random.QueueInts({1, 0, 1, 0, 0, 0});

    manager->Activate(&group, false);

    // The check below relies on the pool listing its spawned objects in the order they were
    // spawned.
    std::vector<ClickerObject*> spawned;
    for (const auto& object : Pool().Spawned())
        spawned.push_back(object->GetComponent<ClickerObject>());
    // Read the queued numbers in pairs. Index 1 of [2, 1, 0] is area 1, B; index 1 of [2, 0] is
    // area 0, A; index 0 of [2] is area 2, C. The second number of a pair goes to the area's own
    // choice.
    EXPECT_EQ(Parents(spawned), (std::vector<std::string>{"B", "A", "C"}));
    ASSERT_GE(random.IntDraws().size(), 5u);
    // The upper bound of the area draws shrinks from 3 to 1 as visited areas leave the list, which
    // is what keeps an area from being drawn twice.
    EXPECT_EQ(random.IntDraws()[0].b, 3);
    EXPECT_EQ(random.IntDraws()[2].b, 2);
    EXPECT_EQ(random.IntDraws()[4].b, 1);
    EXPECT_EQ(group.Usages, 3);
}

TEST_F(ClickerManagerTest, AStartActivationOnlyStartsTheFirstTimerOfAGroupWithAStartTime) {
    Group& late = AddGroup(30.0f);
    Group& early = AddGroup(0.0f);
    ClickerArea& area = AddArea("Meadow", {&late, &early});
    Link(late, {&area});
    Link(early, {&area});
    Start();

    // Both groups share one area, so the area's filling alone does not tell them apart. The Usages
    // of the late group, still 0, shows that it contributed nothing and only had its timer set.
    manager->Activate(true);
    EXPECT_EQ(TimerOf(late), 30.0f);
    EXPECT_EQ(TimerOf(early), -100.0f) << "no timer";
    EXPECT_TRUE(area.IsFilling()) << "the group without a start time fills its area";
    EXPECT_EQ(late.Usages, 0);
}

TEST_F(ClickerManagerTest, ProfileLoadsAndCompletedQuestsActivateTheGroups) {
    Group& late = AddGroup(30.0f);
    ClickerArea& area = AddArea("Meadow", {&late}, 1);
    Link(late, {&area});
    Start();

    // A loaded profile acts like a start activation: the group with a start time of 30 gets its
    // timer and spawns nothing yet.
    ExtensionsCallbacks::Execute(Player::OnAfterLoaded, player, false);
    EXPECT_EQ(area.Count(), 0);
    EXPECT_EQ(TimerOf(late), 30.0f);

    ExtensionsCallbacks::Execute(CBQuestManager::OnQuestComplete, nullptr);
    EXPECT_EQ(area.Count(), 0) << "its timer has not run out";
    // One frame of 30 seconds carries the clock to the end of the timer, so the same event that
    // spawned nothing before now finds the group available.
    Frames(1, 30.0f);
    ExtensionsCallbacks::Execute(CBQuestManager::OnQuestComplete, nullptr);
    EXPECT_EQ(area.Count(), 1) << "a quest's completion spawns what is available";
}

TEST_F(ClickerManagerTest, AGroupIsLockedByItsGateItsTimerOrItsRewards) {
    Group& gated = AddGroup();
    // Level 99 is above the player's level, so the condition fails. Here it sits on the group
    // itself; for the unpaid group it sits on the only reward, which locks the group just the
    // same.
    gated.Conditions.RequiredLevel = 99;
    Group& waiting = AddGroup();
    Group& unpaid = AddGroup();
    unpaid.ClickerReward.front().Conditions.RequiredLevel = 99;
    Group& bare = AddGroup();
    bare.ClickerReward.clear();
    Group& open = AddGroup();
    // Each group gets an area of its own, so the usages collected below show exactly which groups
    // were let through.
    for (Group* group : {&gated, &waiting, &unpaid, &bare, &open})
        Link(*group, {&AddArea("Area" + std::to_string(group->Index()), {group}, 1)});
    Start();
    // Recording a click starts the group's restore timer without a tap, so this group is locked
    // although its conditions and its reward are met.
    player->Clickers->AddClick(&waiting);

    manager->Activate(false);
    EXPECT_FALSE(gated.IsUnlocked());
    EXPECT_FALSE(waiting.IsUnlocked());
    EXPECT_FALSE(unpaid.IsUnlocked()) << "every reward is locked";
    EXPECT_FALSE(bare.IsUnlocked()) << "no reward at all";
    EXPECT_TRUE(open.IsUnlocked());
    std::vector<int32_t> usages;
    for (Group* group : {&gated, &waiting, &unpaid, &bare, &open})
        usages.push_back(group->Usages);
    EXPECT_EQ(usages, (std::vector<int32_t>{0, 0, 0, 0, 1}));
}

TEST_F(ClickerManagerTest, ATapPaysTheRewardFromTheCollectibleAndStartsTheTimer) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    ClickerObject* object = SpawnIn(area);
    ASSERT_NE(object, nullptr);
    // The recorder has to exist before the tap, or the payout's events would be missed.
    ItemEvents events(*player->Items);

    ASSERT_TRUE(manager->DoClick(object));
    EXPECT_EQ(Planks(), 5);
    // Comparing the whole line checks the source of the payout, the collectible Bug, along with
    // the amount of 5.
    EXPECT_NE(std::find(events.lines.begin(), events.lines.end(), "end 7 5 Normal first from Bug"), events.lines.end())
        << ::testing::PrintToString(events.lines);
    // The spawn had raised Usages to 1. Collecting lowers it again and takes the object out of the
    // area within the same call.
    EXPECT_EQ(group.Usages, 0);
    EXPECT_EQ(area.Count(), 0);
    // The timer holds a point on the engine clock, not a remaining time: a tap at time t frees the
    // group again at t + 60.
    EXPECT_FLOAT_EQ(TimerOf(group), static_cast<float>(runtime->Time().Time()) + 60.0f);
}

TEST_F(ClickerManagerTest, EveryVetoHandlerIsAskedAndOneRefusalKeepsTheCollectible) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    ClickerObject* object = SpawnIn(area);
    std::vector<std::string> asked;
    // The refusing handler comes first. A manager that stopped at the first false would not reach
    // the second handler, and one that kept only the last answer would let the tap through.
    ClickerManager::OnClicked.Subscribe([&](Group* g, Info* info, engine::Object* o) {
        // A matching pointer turns into "1", so "first 11Bug" means that the group, the pair and
        // the object's name were all passed correctly.
        asked.push_back("first " + std::to_string(g == &group) + std::to_string(info == &group.Clickers[0]) +
                        o->Name());
        return false;
    });
    ClickerManager::OnClicked.Subscribe([&](Group*, Info*, engine::Object*) {
        asked.push_back("second");
        return true;
    });

    EXPECT_FALSE(manager->DoClick(object));
    EXPECT_EQ(asked, (std::vector<std::string>{"first 11Bug", "second"}));
    EXPECT_EQ(Planks(), 0);
    // A refused tap must leave no trace: nothing paid, the usage still counted, the object still
    // out and no timer started.
    EXPECT_EQ(group.Usages, 1);
    EXPECT_EQ(area.Count(), 1);
    EXPECT_EQ(TimerOf(group), -100.0f);
}

TEST_F(ClickerManagerTest, AFullStorageKeepsTheCollectibleUntilThereIsRoom) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    ClickerObject* object = SpawnIn(area);
    // With 3 planks owned a reward of 5 is refused, and with none it fits. The refusal is whole:
    // the count stays at 3 instead of rising to the limit.
    ASSERT_TRUE(player->Items->AddItem(kPlank, 3));

    EXPECT_FALSE(manager->DoClick(object));
    EXPECT_EQ(Planks(), 3);
    EXPECT_EQ(group.Usages, 1);
    // The very same object has to stay in the area, because the second tap below goes to it.
    EXPECT_EQ(area.Objects(), std::vector<ClickerObject*>{object});
    EXPECT_EQ(TimerOf(group), -100.0f);
    EXPECT_EQ(logs->Warnings(),
              std::vector<std::string>{"The clicker reward of group 'New Group' was refused: plank x5"});

    ASSERT_TRUE(player->Items->RemoveItem(kPlank, 3));
    EXPECT_TRUE(manager->DoClick(object));
    EXPECT_EQ(Planks(), 5);
    EXPECT_EQ(area.Count(), 0);
}

TEST_F(ClickerManagerTest, ARewardOfNoItemIsReportedAtStartAndItsTapsAreRefused) {
    Group& group = AddGroup();
    // The reward's item is checked during Start, so the bad id has to be in place before that.
    group.ClickerReward.front()._rewardItem = 999;
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    EXPECT_EQ(logs->Errors(),
              std::vector<std::string>{"The clicker group 'New Group' has a reward of item 999, which is no item"});

    // The reported error does not stop the group from spawning. Its collectible appears, but a tap
    // on it fails and leaves it where it is.
    ClickerObject* object = SpawnIn(area);
    EXPECT_FALSE(manager->DoClick(object));
    EXPECT_EQ(area.Count(), 1);
    EXPECT_EQ(group.Usages, 1);
}

TEST_F(ClickerManagerTest, AGroupWithoutRewardsStillConsumesItsCollectible) {
    Group& group = AddGroup();
    group.ClickerReward.clear();
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    ClickerObject* object = SpawnIn(area);
    const double coins = player->Items->ItemCount(kCoin);

    // True means that nothing stands in the way of the tap, so having nothing to pay counts as
    // success. CollectReward leaves the collectible in place; DoClick is what removes it.
    EXPECT_TRUE(manager->CollectReward(object));
    EXPECT_TRUE(manager->DoClick(object));
    EXPECT_EQ(area.Count(), 0);
    EXPECT_EQ(group.Usages, 0);
    EXPECT_NE(TimerOf(group), -100.0f);
    EXPECT_EQ(player->Items->ItemCount(kCoin), coins);
}

TEST_F(ClickerManagerTest, WithoutAnEligibleRewardTheCoinFallbackPaysNothingWithoutFarms) {
    Group& group = AddGroup();
    // This reward depends on the farms' income, and the town has none. It therefore drops out of
    // CurrentReward, yet the tap still succeeds and uses up the collectible.
    group.ClickerReward.front()._type = ClickerRewardTypes::coin_income_max;
    group.ClickerReward.front()._count = 2;
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    ClickerObject* object = SpawnIn(area);
    ItemEvents events(*player->Items);

    EXPECT_TRUE(manager->DoClick(object));
    EXPECT_TRUE(manager->CurrentReward.empty());
    EXPECT_EQ(Planks(), 0);
    EXPECT_EQ(area.Count(), 0);
}

TEST_F(ClickerManagerTest, HidingTakesTheCollectibleAwayWithoutPaying) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    Start();
    ClickerObject* object = SpawnIn(area);

    // Hiding ends in the same state as a paid tap, with the usage released and the timer started,
    // but without the planks.
    EXPECT_TRUE(manager->Hide(object));
    EXPECT_EQ(Planks(), 0);
    EXPECT_EQ(group.Usages, 0);
    EXPECT_EQ(area.Count(), 0);
    EXPECT_NE(TimerOf(group), -100.0f);
    manager->Deactivate(&group);
    EXPECT_EQ(group.Usages, 0) << "never below 0";

    ClickerObject* loose = bug->AddComponent<ClickerObject>();
    EXPECT_FALSE(manager->Hide(loose)) << "never spawned, no group";
    EXPECT_FALSE(manager->DoClick(loose));
}

TEST_F(ClickerManagerTest, TheResetBeforeALoadEmptiesEveryAreaAndStopsItsFill) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    Link(group, {&area});
    Start();
    manager->Activate(&group, false);
    // Half a second brings out one collectible while the fill is still under way, so the reset
    // meets both a spawned object and a running fill.
    Frames(1, 0.5f);
    ASSERT_EQ(area.Count(), 1);
    ASSERT_TRUE(area.IsFilling());

    ExtensionsCallbacks::Execute(Player::OnBeforeLoad, player, false);
    EXPECT_EQ(group.Usages, 0);
    EXPECT_EQ(area.Count(), 0);
    EXPECT_FALSE(area.IsFilling());
    EXPECT_TRUE(Pool().Spawned().empty()) << "the collectible went back to the pool";
    // These frames add up to 5 seconds, ten times what the first collectible took, so a fill left
    // running would show itself.
    Frames(10, 0.5f);
    EXPECT_EQ(area.Count(), 0) << "nothing spawns after the reset";
}

TEST_F(ClickerManagerTest, TheFirstFrameRegistersEveryTemplateWithTwoInstancesMadeAhead) {
    engine::Object* moth = engine::Object::Create("Moth");
    moth->SetActive(false);
    auto* mothObject = moth->AddComponent<ClickerObject>();
    // The first pair stays as AddGroup made it and the other two share the moth. Three pairs thus
    // give two templates, and registering the moth twice would leave 4 idle instances instead of
    // 2.
    Group& group = AddGroup(0.0f, 3);
    group.Clickers[1].Object = mothObject;
    group.Clickers[2].Object = mothObject;
    // The pool is found by its object's name, so it has to be in the scene before Start for the
    // manager to adopt it.
    engine::Object* authored = engine::Object::Create("clickers");
    authored->SetActive(false);
    auto* pool = authored->AddComponent<engine::SpawnPool>();
    Start();

    EXPECT_EQ(manager->Pool(), pool) << "the scene's object of that name";
    EXPECT_EQ(pool->IdleCount("Bug"), 2);
    EXPECT_EQ(pool->IdleCount("Moth"), 2) << "a known template is not registered again";
}

TEST_F(ClickerManagerTest, WithoutAPoolInTheSceneOneIsMade) {
    AddGroup();
    manager->DefaultObject = nullptr;
    Start();
    ASSERT_NE(manager->Pool(), nullptr);
    EXPECT_EQ(manager->Pool()->PoolName(), "clickers");
    EXPECT_FALSE(manager->Pool()->HasTemplate("Bug")) << "a missing template is left out";
    // A pool made by the manager can be found by name just like an authored one.
    EXPECT_EQ(engine::SpawnPool::Find("clickers"), manager->Pool());
}

TEST_F(ClickerManagerTest, InstanceFindsTheSceneManagerWhenNoneRegistered) {
    Start();
    EXPECT_EQ(ClickerManager::Instance(), manager);
    // Once the scene's manager is gone, Instance() gives null instead of the old pointer, so
    // callers have to check it.
    engine::DestroyNow(root);
    EXPECT_EQ(ClickerManager::Instance(), nullptr);
}

// ---- the formula table ----

TEST_F(ClickerManagerTest, TheFormulaTableTakesTheLevelsItNamesAndFailsToMinusOne) {
    ClickerManager::ClickerGroup::ExpressionCache cache;
    EXPECT_EQ(cache.Evaluate(3, 2), 20);
    cache.Expression = "L * 10 + U";
    // The arguments are L and then U, so this is 3 * 10 + 2 = 32.
    EXPECT_EQ(cache.Evaluate(3, 2), 32);
    cache.Expression = "L * 10";
    EXPECT_EQ(cache.Evaluate(4, 2), 40) << "a new text is parsed again";
    cache.Expression = "L * (";
    EXPECT_EQ(cache.Evaluate(4, 2), -1);
    cache.Expression = "1 / (L - 4)";
    // Here 1 / (4 - 4) has no finite value. The result is the same -1 as for text that cannot be
    // parsed, so a caller cannot tell the two apart.
    EXPECT_EQ(cache.Evaluate(4, 2), -1) << "no number";
}

TEST_F(ClickerManagerTest, TheFormulaTableIsSizedByTheLevelsAndReadClamped) {
    ClickerManager::ClickerGroup::ExpressionCache cache;
    cache.Expression = "L * 1.5 + U";
    // The sizes below hold only while no level table is alive, so one left over from another test
    // would spoil them.
    ASSERT_EQ(PlayerExperience::instance(), nullptr);
    cache.Refresh(1);
    EXPECT_EQ(cache.values, std::vector<int32_t>{2}) << "without levels the table keeps its length";
    cache.values.clear();
    cache.Refresh(1);
    EXPECT_EQ(cache.values.size(), 20u) << "and without a table it takes 20";

    engine::Object* levels = engine::Object::Create("Levels");
    auto* experience = levels->AddComponent<PlayerExperience>();
    experience->levels.resize(4);
    // This pointer is shared by the whole program. It is cleared right after the refresh so that
    // later code does not size its tables by this test's object.
    DB::LevelData = experience;
    cache.Refresh(1);
    DB::LevelData = nullptr;
    // With U = 1, levels 1 to 4 give 2.5, 4, 5.5 and 7. The fraction is cut off, not rounded, so
    // 5.5 becomes 5.
    EXPECT_EQ(cache.values, (std::vector<int32_t>{2, 4, 5, 7}));
    // Entry 0 belongs to level 1. A level below the table reads the first entry, 2, and one above
    // it reads the last, 7.
    EXPECT_EQ(cache.ValueFor(0), 2);
    EXPECT_EQ(cache.ValueFor(1000), 7);
    EXPECT_EQ(cache.Value(), cache.ValueFor(player->level()));
    EXPECT_EQ(ClickerManager::ClickerGroup::ExpressionCache::ToInt(&cache), cache.Value());
    EXPECT_EQ(ClickerManager::ClickerGroup::ExpressionCache::ToInt(nullptr), -1);
    cache.values.clear();
    EXPECT_EQ(cache.ValueFor(1), -1);
}

TEST_F(ClickerManagerTest, TheFormulaCurveHoldsEachLevelsValueUpToTheNext) {
    ClickerManager::ClickerGroup::ExpressionCache cache;
    cache.values = {5, 7, 9};
    const auto& keys = cache.GetCurve().Keys();
    // Three values give five keys: one at each of the levels 1, 2 and 3, and one just before each
    // next level. A single value gives one key, as the end of the test shows.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_FLOAT_EQ(keys[0].time, 1.0f);
    EXPECT_FLOAT_EQ(keys[0].value, 5.0f);
    EXPECT_FLOAT_EQ(keys[1].time, 1.999f);
    EXPECT_FLOAT_EQ(keys[1].value, 7.0f);
    EXPECT_FLOAT_EQ(keys[2].time, 2.0f);
    EXPECT_FLOAT_EQ(keys[4].time, 3.0f);
    // Writing to the table directly goes unnoticed, because only a new formula text makes the
    // curve stale. Code that changes the values by hand keeps getting the old curve.
    cache.values = {1};
    EXPECT_EQ(cache.GetCurve().Keys().size(), 5u) << "rebuilt only when the formula changes";
    cache.Expression = "2";
    EXPECT_EQ(cache.GetCurve().Keys().size(), 1u);
}

}  // namespace
