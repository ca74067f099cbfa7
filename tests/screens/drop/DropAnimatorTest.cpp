/*
 * Runs a DropAnimator over probe counters and checks how gains, losses and world drops become
 * flights, and which counter each flight reaches. A gain with a counter raises two tallies, one
 * per item id and one per counter, and the flight's last landing lowers both. The counter hears
 * "start" when its tally leaves zero and "end" when it returns there. Probe counters log their
 * calls as strings, while spawned holds the flights handed out and ended the ids of finished
 * counter flights. Tests make a player and counters, then the animator that binds them, and run
 * frames between a change and its checks. A second fixture adds a friend's town to check whose
 * items are shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "DropFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "gui/controls/GUIList.h"
#include "player/Player.h"
#include "player/Players.h"
#include "screens/hud/StorageIndicator.h"
#include "visuals/BehaviourBase.h"
#include "visuals/TweenScaleMulti.h"
#include "world/GameCamera.h"

namespace {

using Strings = std::vector<std::string>;

// Holds what Standard builds; a test with a different set of links makes its own counters and
// animator instead.
class DropAnimatorTest : public DropFixture {
protected:
    // The own player, then an animator whose links bind coins and gems to their counters and whose default counter
    // takes everything else.
    void Standard() {
        OwnPlayer();
        coins = MakeCounter<ProbeCounter>("Coins");
        gems = MakeCounter<ProbeCounter>("Gems");
        goods = MakeCounter<ProbeCounter>("Goods");
        // The order of the links fixes the places in targetCounts that the tests index: coins 0,
        // gems 1 and goods, the default, 2.
        animator = MakeAnimator([this](DropAnimator& a) {
            a.Links = {{kCoin, coins}, {kGem, gems}};
            a.DefaultIndicator = goods;
        });
    }
    // The world drops standing in the scene: roots that host the drop routine.
    std::vector<engine::Object*> Drops() const {
        std::vector<engine::Object*> drops;
        // A drop that has finished can still be listed among the roots while it waits for
        // destruction, so it is left out. The drop routine's host component is what tells a drop
        // from other roots.
        for (engine::Object* root : runtime->Roots())
            if (root && !root->IsDestroyPending() && root->GetComponent<BehaviourBase>()) drops.push_back(root);
        return drops;
    }

    // Plain pointers to components that their scene objects own. Once a test destroys a counter's
    // object, its pointer must not be used again.
    ProbeCounter* coins = nullptr;
    ProbeCounter* gems = nullptr;
    ProbeCounter* goods = nullptr;
    DropAnimator* animator = nullptr;
};

// The table is indexed by item id, so a highest id of 11 needs 12 slots. An id without a valid
// link falls to the default counter.
TEST_F(DropAnimatorTest, TheTableBindsLinksFirstOfTwoWinsAndTheDefaultFillsTheRest) {
    OwnPlayer();
    auto* first = MakeCounter<ProbeCounter>("First");
    auto* second = MakeCounter<ProbeCounter>("Second");
    auto* fallback = MakeCounter<ProbeCounter>("Default");
    DropAnimator* a = MakeAnimator([&](DropAnimator& d) {
        // Ids 99 and -1 lie outside the table and must be ignored without harm to the other links.
        // Five links name just two different counters, so with the default targetCounts gets three
        // entries.
        d.Links = {{kApple, first}, {kApple, second}, {kGem, second}, {99, first}, {-1, first}};
        d.DefaultIndicator = fallback;
    });
    EXPECT_EQ(a->storageIndicators.size(), 12u) << "the database's highest id is 11";
    EXPECT_EQ(a->itemAnimCount.size(), 12u);
    EXPECT_EQ(a->GetIndicator(kApple), first) << "the first of two links for one id";
    EXPECT_EQ(a->GetIndicator(kGem), second);
    EXPECT_EQ(a->GetIndicator(kCoin), fallback);
    EXPECT_EQ(a->GetIndicator(kBooster), fallback);
    // Tries both edges of the range 0 to 11 and values far beyond them; the default counter must
    // not answer for ids outside the table.
    for (int32_t outside : {-1, 12, 99, std::numeric_limits<int32_t>::min()})
        EXPECT_EQ(a->GetIndicator(outside), nullptr) << outside;
    ASSERT_EQ(a->targetCounts.size(), 3u) << "one entry per counter, in link order, the default last";
    EXPECT_EQ(a->targetCounts[0].indicator.Get(), first);
    EXPECT_EQ(a->targetCounts[1].indicator.Get(), second);
    EXPECT_EQ(a->targetCounts[2].indicator.Get(), fallback);
    EXPECT_EQ(DropAnimator::instance(), a);

    // An animator without links or a default has neither counters to return nor tallies to keep.
    DropAnimator* bare = MakeAnimator();
    EXPECT_EQ(bare->GetIndicator(kCoin), nullptr) << "no default: an unbound item has no counter";
    EXPECT_TRUE(bare->targetCounts.empty());
}

// Seven coins land in all. Each flight's last landing is a final and the others are pulses, so (3
// - 1) + (4 - 1) = 5 pulses and 2 finals.
TEST_F(DropAnimatorTest, TwoFlightsOfOneItemStartAndEndTheCounterOnceAndTheLastSetsTheExactCount) {
    Standard();
    // No frame runs between the two gains, so both flights are under way together and the tallies
    // reach 2.
    Gain(kCoin, 3);
    Gain(kCoin, 4);
    EXPECT_EQ(animator->itemAnimCount[kCoin], 2);
    EXPECT_EQ(animator->targetCounts[0].count, 2);
    // Take returns the logged calls and empties the log, so the checks below see only what comes
    // after the start.
    EXPECT_EQ(coins->Take(), Strings{"start"}) << "once, when the counter had no flight";
    Frames(10);
    EXPECT_EQ(coins->Only("target"), (Strings{"target 3", "target 3", "target 7", "target 7"}))
        << "each flight's count at its first hit; the first's last landing holds the stepped value";
    EXPECT_EQ(coins->Only("final").size(), 2u);
    EXPECT_EQ(coins->Only("pulse").size(), 5u) << "every landing but each flight's last";
    EXPECT_EQ(coins->calls.back(), "end");
    EXPECT_EQ(coins->Only("end").size(), 1u);
    EXPECT_EQ(TextOf(coins->label), "7");
    EXPECT_EQ(ended, (std::vector<int>{kCoin, kCoin}));
    EXPECT_EQ(animator->itemAnimCount[kCoin], 0);
    EXPECT_EQ(animator->targetCounts[0].count, 0);
    ASSERT_EQ(Named("Counter flight").size(), 2u);
}

// Two different ids share one counter, so its tally goes 1, 2, 1, 0 while each id's own tally only
// reaches 1. The end must wait for the counter's tally, not the item's.
TEST_F(DropAnimatorTest, TwoItemsOnTheDefaultCounterEndItOnlyAfterBoth) {
    Standard();
    Gain(kPlank, 2);
    // The two frames of head start let the plank land while the booster is still flying.
    Frames(2);
    Gain(kBooster, 1);
    Frames(4);
    EXPECT_EQ(ended, std::vector<int>{kPlank}) << "the plank landed";
    EXPECT_EQ(goods->Only("end").size(), 0u) << "the booster is still under way";
    EXPECT_EQ(goods->Only("start").size(), 1u);
    Frames(4);
    EXPECT_EQ(ended, (std::vector<int>{kPlank, kBooster}));
    EXPECT_EQ(goods->Only("end").size(), 1u);
    EXPECT_EQ(goods->calls.back(), "end");
}

// Checks that the tallies come down even if a flight is cut off; a count left behind would keep
// the counter from hearing "end" and from starting afresh.
TEST_F(DropAnimatorTest, AFlightDeactivatedMidFlightStillReleasesItsCounts) {
    Standard();
    Gain(kGem, 5);
    Frames(1);
    ASSERT_EQ(Named("Counter flight").size(), 1u);
    engine::Object* flight = Named("Counter flight").front().object.Get();
    ASSERT_NE(flight, nullptr);
    // No frame runs after this, so the last landing must happen within the deactivation itself.
    flight->SetActive(false);
    EXPECT_EQ(gems->calls.back(), "end") << "the cut-off flight had its last landing";
    EXPECT_EQ(animator->itemAnimCount[kGem], 0);
    EXPECT_EQ(animator->targetCounts[1].count, 0);
    EXPECT_EQ(ended, std::vector<int>{kGem});

    // Empties the log so that the single "start" counted below belongs to the second gain. The
    // label then reads 5 + 2 = 7.
    gems->Take();
    Gain(kGem, 2);
    Frames(10);
    EXPECT_EQ(TextOf(gems->label), "7") << "the next gain shows the exact count";
    EXPECT_EQ(gems->Only("start").size(), 1u) << "the counter started afresh";

    // A counter that is gone by the last landing is skipped, and its count still goes down.
    Gain(kGem, 1);
    // Done while the flight is still in the air, so its last landing finds the counter gone.
    engine::DestroyNow(&gems->Owner());
    Frames(10);
    EXPECT_EQ(animator->itemAnimCount[kGem], 0);
    EXPECT_EQ(animator->targetCounts[1].count, 0);
    // A destroyed counter reads as null from the table, not as a stale pointer.
    EXPECT_EQ(animator->GetIndicator(kGem), nullptr);
}

// Every change goes through the own items, as the game makes it; the spend flights are untargeted particles.
TEST_F(DropAnimatorTest, TheDispatchShowsEachChangeByItsTypeAndTheCategory) {
    Standard();
    engine::Object* farm = engine::Object::Create("Farm");
    farm->GetTransform().SetPosition({4, 0, 2});
    // One change and the flight expected from it. A null flight means nothing may be handed out,
    // and then toFarm is not looked at.
    struct Case {
        int32_t id;
        double count;
        DisplayType type;
        const char* flight;  // the template handed out, or none
        bool toFarm;         // the flight's target is the farm
    };
    // Changes of 0.005 either way are too small to show, and NaN is dropped too. DoNotShow still
    // gives a plank its counter flight, while the value 42, which is no known type, gives nothing.
    const Case cases[] = {
        {kGem, 0.005, DisplayType::Normal, nullptr, false},
        {kGem, 5, DisplayType::Hidden, nullptr, false},
        {kGem, std::numeric_limits<double>::quiet_NaN(), DisplayType::DoNotShow, nullptr, false},
        {kGem, -0.005, DisplayType::Normal, nullptr, false},
        {kPlank, 3, DisplayType::DoNotShow, "Counter flight", false},
        {kChip, 3, DisplayType::Normal, "Counter flight", false},  // no category: stays Normal
        {kPlank, 3, DisplayType::Fountain, "Spend flight", true},
        {kPlank, 3, static_cast<DisplayType>(42), nullptr, false},
        {kApple, 1, DisplayType::Popup, nullptr, false},  // to the reward popup, which this scene lacks
    };
    for (const Case& c : cases) {
        spawned.clear();
        // Called directly, so the player's holdings stay as they are and even NaN reaches the
        // dispatch.
        animator->OnItemUpdate(c.id, c.count, farm, c.type, false);
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.count));
        if (!c.flight) {
            EXPECT_TRUE(spawned.empty());
            continue;
        }
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].name, c.flight);
        auto* particles = spawned[0].object->GetComponent<AttractedParticles>();
        // Checks both ways: the spend flight must aim at the farm and the counter flights must
        // not.
        EXPECT_EQ(particles->target.Get() == farm, c.toFarm);
    }

    // A popup of a category that is not unique flies while map clicks are held back; a unique one still pops.
    GameCamera::currentRestrictions = GameCamera::Restrictions::Clicks;
    // The same popup of an apple gave no flight in the table above; only the held-back clicks
    // differ.
    spawned.clear();
    animator->OnItemUpdate(kApple, 1, farm, DisplayType::Popup, false);
    EXPECT_EQ(spawned.size(), 1u) << "a seed flies";
    spawned.clear();
    animator->OnItemUpdate(8, 1, farm, DisplayType::Popup, false);
    EXPECT_TRUE(spawned.empty()) << "a lootbox is unique";
    // The restriction is static and would otherwise carry over into later tests.
    GameCamera::currentRestrictions = GameCamera::Restrictions::None;
}

TEST_F(DropAnimatorTest, LossesUpdateTheCurrencyCountersAndSendSpendParticles) {
    // The starting counts make the expected values below: 100 - 30 = 70 coins and 20 - 5 = 15
    // gems.
    OwnPlayer({{kCoin, 100}, {kGem, 20}, {kPlank, 9}});
    coins = MakeCounter<ProbeCounter>("Coins");
    gems = MakeCounter<ProbeCounter>("Gems");
    // Makes the probe log plain SetValue calls as well, which is how the gem loss below becomes
    // visible.
    gems->logSetValue = true;
    animator = MakeAnimator([this](DropAnimator& a) { a.Links = {{kCoin, coins}, {kGem, gems}}; });
    engine::Object* farm = engine::Object::Create("Farm");
    farm->GetTransform().SetPosition({4, 0, 2});

    // Drop type: the particles play where the object is, with no target.
    Items().RemoveItem(kCoin, 30, farm, DisplayType::Drop);
    EXPECT_EQ(coins->Take(), (Strings{"target 70", "final"})) << "set at once, with a final pulse";
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].name, "Spend flight");
    EXPECT_EQ(spawned[0].at, (engine::Vector3{4, 0, 2}));
    EXPECT_EQ(spawned[0].object->GetComponent<AttractedParticles>()->target.Get(), nullptr);

    // Another type: from the pointer to the object.
    spawned.clear();
    // The type decides the route: the coin loss above had no target, while this one must aim at
    // the farm.
    Items().RemoveItem(kGem, 5, farm, DisplayType::Normal);
    EXPECT_EQ(gems->Take(), Strings{"set 15"}) << "a currency's counter shows its count at once";
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].object->GetComponent<AttractedParticles>()->target.Get(), farm);

    spawned.clear();
    Items().RemoveItem(kPlank, 4, farm, DisplayType::Normal);
    EXPECT_EQ(spawned.size(), 1u) << "a good has no counter to set, only the particles";
    EXPECT_EQ(animator->itemAnimCount[kPlank], 0) << "spending never counts as a flight";

    // Without a coin counter a coin loss shows nothing at all.
    engine::DestroyNow(&coins->Owner());
    spawned.clear();
    Items().RemoveItem(kCoin, 10, farm, DisplayType::Normal);
    EXPECT_TRUE(spawned.empty());
    // Only the display is skipped. The loss itself still counts: 100 - 30 - 10 = 60.
    EXPECT_EQ(Items().ItemCount(kCoin), 60);
}

// Two ways for a gain to lack something: with no counter it still flies, as an untargeted spend
// flight; with a counter but no item definition it does not fly at all.
TEST_F(DropAnimatorTest, AGainWithoutACounterFliesUntargetedFromThePointerAndOneWithoutADefinitionNot) {
    OwnPlayer();
    animator = MakeAnimator();
    animator->ParticleDrop(kGem, 4, nullptr);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].name, "Spend flight");
    auto* fallback = MakeCounter<ProbeCounter>("Default");
    DropAnimator* bound = MakeAnimator([&](DropAnimator& a) { a.DefaultIndicator = fallback; });
    spawned.clear();
    // A slot past the database's highest id: a counter, but no definition.
    bound->storageIndicators.push_back(fallback);
    bound->itemAnimCount.push_back(0);
    bound->ParticleDrop(static_cast<int32_t>(bound->storageIndicators.size() - 1), 4, nullptr);
    EXPECT_TRUE(spawned.empty()) << "no definition, no flight";
    EXPECT_TRUE(fallback->calls.empty());
}

// The world drops of a Drop gain: how many, how large, and the bursts of flights they end in.
TEST_F(DropAnimatorTest, WorldDropsFollowTheirTable) {
    Standard();
    engine::Object* farm = engine::Object::Create("Farm");
    farm->GetTransform().SetPosition({2, 0, 3});
    // What one gain must produce. A particlesPerFlight of -1 turns the landing count off, as an
    // endless piece has no whole part to compare.
    struct Case {
        double count;
        size_t drops;
        float scale;
        size_t flightsPerDrop;
        int particlesPerFlight;  // the whole part of each flight's piece
    };
    // For 29, four drops of five flights land one particle each, 4 * 5 * 1 = 20. For 100, six
    // drops of five flights land three each, 6 * 5 * 3 = 90. A gain of 0.5 makes no drop.
    const Case cases[] = {
        {0.5, 0, 0.0f, 0, 0},
        {3, 3, 0.7f, 1, 1},                                         // each drop's share 1
        {29, 4, 0.7f, 5, 1},                                        // each drop's share 7.25, pieces of 1.45
        {100, 6, 1.1111f, 5, 3},                                    // each drop's share 16.67, pieces of 3.33
        {std::numeric_limits<double>::infinity(), 6, 2.0f, 5, -1},  // endless pieces: thinned flights
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        spawned.clear();
        // Sounds and flights are recorded across the whole test, so both are cleared for each row.
        engine::AudioSystem::Main().ClearRecord();
        int landings = 0;
        // Counts landings of planks alone, adding the comparison as 0 or 1. The lambda refers to a
        // variable of this loop pass, so it has to be unsubscribed before the pass ends.
        auto token = AttractedParticles::OnParticleHit.Subscribe([&](int id) { landings += id == kPlank; });
        animator->OnItemUpdate(kPlank, c.count, farm, DisplayType::Drop, false);
        const std::vector<engine::Object*> drops = Drops();
        ASSERT_EQ(drops.size(), c.drops);
        for (engine::Object* drop : drops) {
            // The first step of its flight ran at once.
            const engine::Vector3 at = drop->GetTransform().Position();
            EXPECT_NEAR(at.x, 2.0f, 0.15f);
            EXPECT_NEAR(at.z, 3.0f, 0.15f);
            auto* tween = drop->GetComponent<TweenScaleMulti>();
            ASSERT_NE(tween, nullptr);
            EXPECT_NEAR(tween->Stages.back().x, c.scale, 1e-3) << "the appearing pop ends at the drop's scale";
            EXPECT_NE(drop->GetComponentInChildren<engine::SpriteRenderer>(), nullptr);
        }
        // Long enough for the drops to come to rest, burst and have all their flights land, so the
        // tallies checked below are back at zero.
        Frames(100);
        AttractedParticles::OnParticleHit.Unsubscribe(token);
        EXPECT_TRUE(Drops().empty()) << "every drop went after its burst";

        // One "sparkles" opens the gain even when no drop follows, as for 0.5; then comes one
        // "pop" per drop.
        Strings expected{"sparkles"};
        for (size_t i = 0; i < c.drops; ++i)
            expected.push_back("pop");
        EXPECT_EQ(Sounds(), expected);
        const std::vector<Spawned> flights = Named("Counter flight");
        ASSERT_EQ(flights.size(), c.drops * c.flightsPerDrop);
        if (c.particlesPerFlight >= 0) {
            EXPECT_EQ(landings, static_cast<int>(flights.size()) * c.particlesPerFlight);
        }
        // Each drop bursts from where it came to rest, one flight every 0.2 s.
        std::map<std::string, std::vector<float>> byDrop;
        // Flights carry no mark of their drop, so they are grouped by the x and z they started
        // from. This works because no two drops rest at the same place, which the size check
        // confirms.
        for (const Spawned& flight : flights)
            byDrop[std::to_string(flight.at.x) + "," + std::to_string(flight.at.z)].push_back(flight.time);
        EXPECT_EQ(byDrop.size(), c.drops);
        // A flight can only start on a frame, so the gap may miss 0.2 s by up to one frame.
        for (const auto& [at, times] : byDrop)
            for (size_t i = 1; i < times.size(); ++i)
                EXPECT_NEAR(times[i] - times[i - 1], 0.2f, kFrame + 1e-3f) << at;
        EXPECT_EQ(animator->itemAnimCount[kPlank], 0);
    }
    // Holds over all rows together: every start the shared counter heard was matched by an end.
    EXPECT_EQ(goods->Only("start").size(), goods->Only("end").size());
}

TEST_F(DropAnimatorTest, ADropBouncesOnTheFloorAndNeverSinksBelowIt) {
    Standard();
    engine::Object* farm = engine::Object::Create("Farm");
    // Starting at 0.5 puts the drop above the ground, so its floor is the ground at 0 and it has
    // to fall past its own starting height.
    farm->GetTransform().SetPosition({0, 0.5f, 0});
    animator->OnItemUpdate(kPlank, 1, farm, DisplayType::Drop, false);
    ASSERT_EQ(Drops().size(), 1u);
    engine::Object* drop = Drops().front();
    float highest = 0.0f, lowest = 1.0f;
    // Stops once the drop is due for destruction, after which its position no longer matters.
    for (int i = 0; i < 40 && !drop->IsDestroyPending(); ++i) {
        Frames(1);
        const float y = drop->GetTransform().Position().y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
    }
    EXPECT_GT(highest, 0.9f) << "thrown up first";
    EXPECT_GE(lowest, -0.011f) << "the floor is the lower of its start and the ground";
}

TEST_F(DropAnimatorTest, RefreshIndicatorsShowsTheOwnCountsOnLinksAfterALoad) {
    OwnPlayer({{kCoin, 120}, {kGem, 7}});
    coins = MakeCounter<ProbeCounter>("Coins");
    gems = MakeCounter<ProbeCounter>("Gems");
    goods = MakeCounter<ProbeCounter>("Goods");
    // A value other than 0, so that the 0 expected after the load proves a reset.
    goods->SetValue(55);
    animator = MakeAnimator([this](DropAnimator& a) {
        a.Links = {{kCoin, coins}, {kGem, gems}};
        a.DefaultIndicator = goods;
    });
    Player::Current()->Load(std::nullopt, true);
    // Loading takes frames, so the labels are read only once the player reports being loaded.
    ASSERT_TRUE(FramesUntil([] { return Player::Current()->Loaded(); }));
    EXPECT_EQ(TextOf(coins->label), "120");
    EXPECT_EQ(TextOf(gems->label), "7");
    EXPECT_EQ(TextOf(goods->label), "0") << "the default counter starts from 0";

    // Another player's load changes nothing.
    Player* other = MakePlayer(AllHolders());
    // A marker value: had the other player's load refreshed the counters, the label would no
    // longer read 1.
    coins->SetValue(1);
    animator->RefreshIndicators(other, false);
    EXPECT_EQ(TextOf(coins->label), "1");
}

// With a storage list every item flies to its storage's counter, a link notwithstanding.
TEST_F(DropAnimatorTest, AStorageListOverridesTheLinks) {
    OwnPlayer();
    coins = MakeCounter<ProbeCounter>("Coins");
    engine::Object* listObject = engine::Object::Create("Storages", canvas);
    auto* list = listObject->AddComponent<GUIList>();
    auto* cell = MakeCounter<StorageIndicator>("Storage cell");
    // The cell is only the list's template, so it is switched off and the list's own cells are the
    // ones looked up below.
    cell->Owner().SetActive(false);
    list->prefab = &cell->Owner();
    animator = MakeAnimator([&](DropAnimator& a) {
        a.Links = {{kCoin, coins}, {kPlank, coins}};
        a.StorageIndicatorList = list;
    });
    // The storages are bound in the first frame, so a lookup before it still follows the links.
    EXPECT_EQ(animator->GetIndicator(kPlank), coins) << "the links stand until the first frame";
    Frames(1);
    auto* goodsCell = list->GetItem<StorageIndicator>(0, false);
    auto* mainCell = list->GetItem<StorageIndicator>(1, false);
    ASSERT_TRUE(goodsCell && mainCell);
    EXPECT_EQ(goodsCell->StorageTag, "goods");
    EXPECT_EQ(mainCell->StorageTag, "main");
    EXPECT_EQ(animator->GetIndicator(kPlank), goodsCell);
    EXPECT_EQ(animator->GetIndicator(kBooster), goodsCell);
    EXPECT_EQ(animator->GetIndicator(kCoin), mainCell) << "the link gave way to the storage";
    // The linked counter keeps its entry although its items moved to the storages, so the
    // storages' entries start at index 1.
    ASSERT_EQ(animator->targetCounts.size(), 3u) << "the link's counter, then one per storage";
    EXPECT_EQ(animator->targetCounts[1].indicator.Get(), goodsCell);
    EXPECT_EQ(animator->targetCounts[2].indicator.Get(), mainCell);

    Gain(kPlank, 2);
    Frames(10);
    // The plank was linked to this counter, so a single call here would mean the link still had a
    // say.
    EXPECT_TRUE(coins->calls.empty());
    EXPECT_EQ(ended, std::vector<int>{kPlank});
}

// Three particles and two particles give one callback per flight, so landed ends at 2, not 5.
TEST_F(DropAnimatorTest, PictureAndShineFlightsCallBackAtTheirLastLanding) {
    Standard();
    engine::Object* target = engine::Object::Create("Target");
    int landed = 0;
    DropAnimator::TargetParticle(nullptr, {1, 0, 0}, 3, &target->GetTransform(), [&] { ++landed; });
    DropAnimator::TargetShineParticle({1, 0, 0}, 2, &target->GetTransform(), [&] { ++landed; });
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].name, "Spend flight");
    EXPECT_EQ(spawned[1].name, "Shine flight");
    // An itemID of -1 ties the flight to no item, which fits ended staying empty below.
    EXPECT_EQ(spawned[0].object->GetComponent<AttractedParticles>()->itemID, -1);
    Frames(10);
    EXPECT_EQ(landed, 2);
    EXPECT_TRUE(ended.empty()) << "no counter flight";
}

// A friend's town shows none of the friend's changes; the own items, the same object after a reload and after
// the visit, still fly.
class DropAnimatorVisitTest : public DropFixture {
protected:
    // The own profile is stored before the player is made, so the load can find it. The animator
    // is made after that first load, so the reload in the test happens while it is already
    // listening.
    void Begin() {
        StartGameServer();
        StoreProfile(0, Profile("5", "local"));
        own = MakePlayer(AllHolders());
        PlayerFixture::Frames(5);
        ASSERT_TRUE(own->Loaded());
        players = engine::Object::Create("Players")->AddComponent<Players>();
        PutOnServer("anna", Profile("12", "anna"));
        gems = MakeCounter<ProbeCounter>("Gems");
        animator = MakeAnimator([this](DropAnimator& a) { a.Links = {{kGem, gems}}; });
    }
    bool Settle() {
        // If loading does not finish, the && stops and the result is false. Otherwise the comma
        // operator runs two more frames and yields true.
        return FramesUntil([&] { return !players->isLoading; }) && (PlayerFixture::Frames(2), true);
    }
    // Whether a gem gain of the player flew to the counter.
    bool GainFlies(Player& player) {
        spawned.clear();
        player.Items->AddItem(kGem, 3, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::DoNotShow);
        // Read before any frame runs, as a flight is handed out during AddItem itself. The ten
        // frames after it let the flight land, so the next call starts from zero tallies.
        const bool flew = !spawned.empty();
        Frames(10);
        return flew;
    }

    Player* own = nullptr;
    Players* players = nullptr;
    ProbeCounter* gems = nullptr;
    DropAnimator* animator = nullptr;
};

// The animator has to keep hearing the own items through a reload and a visit, without picking up
// the friend's items in between.
TEST_F(DropAnimatorVisitTest, TheOwnItemsFlyAfterAReloadAndAfterAVisitAndTheFriendsNever) {
    Begin();
    EXPECT_TRUE(GainFlies(*own));

    own->Load(std::nullopt, true);
    ASSERT_TRUE(FramesUntil([&] { return own->Loaded(); }));
    EXPECT_TRUE(GainFlies(*own)) << "after a second load";

    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(Settle());
    // During a visit the active player is the friend, while own still points to the player at
    // home.
    Player* friendPlayer = Player::Active();
    ASSERT_NE(friendPlayer, own);
    EXPECT_FALSE(GainFlies(*friendPlayer)) << "a change of the friend's items sends nothing";
    players->ReturnHome(true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Player::Active(), own);
    // Read after the return, so the expected label is this count plus the 3 gems that GainFlies
    // adds, whatever the earlier gains came to.
    const double before = own->Items->ItemCount(kGem);
    EXPECT_TRUE(GainFlies(*own)) << "after the visit";
    EXPECT_EQ(TextOf(gems->label), InvariantNumber::Format(before + 3));
}

}  // namespace
