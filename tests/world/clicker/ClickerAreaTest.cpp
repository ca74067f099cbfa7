/*
 * Checks how a clicker area fills itself, where it puts collectibles, in which order it takes its
 * pairs of group and description, and how its entries are stored and loaded. The tests queue
 * random numbers in the order the area draws them, then compare places, counts and the recorded
 * draws. That makes the order and number of draws part of what is tested: one draw more or less in
 * the area shifts the numbers after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClickerFixture.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"

namespace {

class ClickerAreaTest : public ClickerFixture {
protected:
    // Spawn points under the area, at x = 10, 20, ...
    static void AddPoints(ClickerArea& area, int count) {
        for (int i = 0; i < count; ++i) {
            engine::Object* point = engine::Object::Create("Point" + std::to_string(i), &area.Owner());
            // Index 2 therefore stands at x = 30.
            point->GetTransform().SetPosition({10.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
            area.points.emplace_back(point);
        }
    }
    // The areas's collectibles spawned so far, one at a time.
    static void Fill(ClickerArea& area, int count) {
        for (int i = 0; i < count; ++i)
            area.Activate(true);
    }
    // Waits are told from other draws by their range alone, since the record does not say what a
    // draw was for.
    size_t WaitDraws() const {
        size_t waits = 0;
        for (const auto& draw : random.FloatDraws())
            waits += draw.a == ClickerArea::FillWaitMin && draw.b == ClickerArea::FillWaitMax;
        return waits;
    }
};

TEST_F(ClickerAreaTest, TwoFreePlacesAreFilledByARoutineThatWaitsBeforeEachSpawn) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    AddPoints(area, 3);
    Start();
    Fill(area, 3);
    // Queued after the three spawns, so that the first number goes to the routine's first wait.
    random.QueueFloats({2.0f, 0.5f, 0.5f});

    area.Activate(false);
    EXPECT_TRUE(area.IsFilling());
    EXPECT_EQ(area.Count(), 3) << "the routine waits first";
    Frames(1, 1.9f);
    EXPECT_EQ(area.Count(), 3);
    // Together 2.1 s, just past the first wait of 2 s.
    Frames(1, 0.2f);
    EXPECT_EQ(area.Count(), 4);
    Frames(1, 0.5f);
    EXPECT_EQ(area.Count(), 5);
    Frames(1, 0.5f);
    EXPECT_FALSE(area.IsFilling()) << "it ends when the area is full";
    // Two spawns but three waits: the routine waits once more and only then finds the area full.
    EXPECT_EQ(WaitDraws(), 3u);
    EXPECT_EQ(group.Usages, 5);
}

TEST_F(ClickerAreaTest, TheLastFreePlaceIsFilledAtOnceAndAFullAreaDoesNothing) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    AddPoints(area, 2);
    Start();
    // Four of five places are taken. With a single one free, Activate(false) spawns directly
    // instead of starting the routine.
    Fill(area, 4);

    area.Activate(false);
    EXPECT_EQ(area.Count(), 5);
    EXPECT_FALSE(area.IsFilling());
    area.Activate(false);
    area.Activate(true);
    EXPECT_EQ(area.Count(), 5);
    EXPECT_EQ(group.Usages, 5);
    EXPECT_EQ(WaitDraws(), 0u);
}

TEST_F(ClickerAreaTest, ACollectibleGoesToADrawnSpawnPointUnderTheArea) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    AddPoints(area, 3);
    Start();
    // The only pair is index 0; point index 2 is the one at x = 30.
    random.QueueInts({0, 2});  // the pair, then the point

    // Info() is null until an activation builds the pairs, so this passes an empty one. The call
    // takes no queued number, or the point checked below would be another.
    ClickerObject* object = area.Activate(area.Info() ? area.Info()->front() : ClickerArea::ParsedInfo{});
    EXPECT_EQ(object, nullptr) << "no pairs before the first activation";
    area.Activate(true);
    ASSERT_EQ(area.Count(), 1);
    object = area.Objects().front();
    EXPECT_EQ(object->GetTransform().Position(), engine::Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(object->Owner().Parent(), &area.Owner());
    EXPECT_TRUE(object->Owner().ActiveSelf());
    EXPECT_EQ(object->Group(), &group);
    EXPECT_EQ(object->Info(), &group.Clickers.front());
    EXPECT_EQ(object->Area(), &area);
    // The entry's box is handed on even though a spawn point gave the place.
    EXPECT_EQ(object->SpawnArea(), area.Groups.front().GetCollider());
}

TEST_F(ClickerAreaTest, WithoutPointsAPlaceIsDrawnInTheBoxAwayFromTheOthers) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group}, 5, {10.0f, 0.0f, 10.0f});
    Start();
    // Offsets from the box's centre at (10, 0, 10), one draw per axis: 10 + 1.5 = 11.5 and 10 - 1
    // = 9. A box 4 wide gives the range -2 to 2.
    random.QueueFloats({1.5f, 0.0f, -1.0f});
    area.Activate(true);
    ASSERT_EQ(area.Count(), 1);
    EXPECT_EQ(area.Objects()[0]->GetTransform().Position(), engine::Vector3(11.5f, 0.0f, 9.0f));
    EXPECT_EQ(random.FloatDraws()[0].a, -2.0f) << "over the box's full size";
    EXPECT_EQ(random.FloatDraws()[0].b, 2.0f);

    // Too close, then far enough.
    random.QueueFloats({1.0f, 0.0f, -0.5f, -2.0f, 0.0f, 0.0f});
    // The first try is (11, 0, 9.5), about 0.7 from the first collectible; the second is (8, 0,
    // 10), about 3.6 away.
    area.Activate(true);
    EXPECT_EQ(area.Objects()[1]->GetTransform().Position(), engine::Vector3(8.0f, 0.0f, 10.0f));
    // Three draws for the first place and six for the two tries at the second.
    EXPECT_EQ(random.FloatDraws().size(), 9u);

    // Always too close: four redraws, and the fifth place is taken.
    for (int i = 0; i < 5; ++i)
        random.QueueFloats({1.5f, 0.0f, -1.0f});
    area.Activate(true);
    // This is exactly the first collectible's place: after five tries the area accepts an overlap
    // rather than spawn nothing. Five tries of three draws bring 9 to 24.
    EXPECT_EQ(area.Objects()[2]->GetTransform().Position(), engine::Vector3(11.5f, 0.0f, 9.0f));
    EXPECT_EQ(random.FloatDraws().size(), 24u);
}

TEST_F(ClickerAreaTest, EveryPairSpawnsOnceBeforeAnyRepeats) {
    Group& first = AddGroup(0.0f, 2);
    Group& second = AddGroup(0.0f, 2);
    ClickerArea& area = AddArea("Meadow", {&first, &second}, 10);
    // One point is enough, as only the order of the pairs matters here.
    AddPoints(area, 1);
    Start();
    // The shuffle's draws among the pairs left: p2, p0, p3, p1.
    random.QueueInts({2, 0, 1, 0});

    // The pairs are listed group by group: p0 and p1 from the first, p2 and p3 from the second.
    // Draw 2 takes p2 and leaves p0, p1, p3; draw 0 takes p0; draw 1 takes p3 from p1, p3; the
    // last draw takes p1.
    area.Activate(false);
    ASSERT_NE(area.Info(), nullptr);
    ASSERT_EQ(area.Info()->size(), 4u);
    // No waits are queued, so each takes the shortest allowed time.
    Frames(6, 0.5f);
    std::vector<Info*> spawned;
    for (ClickerObject* object : area.Objects())
        spawned.push_back(object->Info());
    // Guards the indexing below, which reads five elements.
    ASSERT_GE(spawned.size(), 5u);
    EXPECT_EQ(spawned[0], &second.Clickers[0]);
    EXPECT_EQ(spawned[1], &first.Clickers[0]);
    EXPECT_EQ(spawned[2], &second.Clickers[1]);
    EXPECT_EQ(spawned[3], &first.Clickers[1]);
    // With all four pairs used, the round begins again at its first pair.
    EXPECT_EQ(spawned[4], spawned[0]);
    EXPECT_EQ(first.Usages + second.Usages, static_cast<int32_t>(spawned.size()));
}

// There are two ways to have nothing to spawn: an entry whose group has no descriptions gives an
// empty list, while an area without entries keeps a null one. Callers of Info() have to expect
// both.
TEST_F(ClickerAreaTest, AnAreaWithoutDescriptionsOrEntriesSpawnsNothing) {
    Group& empty = AddGroup(0.0f, 0);
    ClickerArea& area = AddArea("Meadow", {&empty});
    ClickerArea& bare = AddArea("Bare", {});
    Start();
    area.Activate(false);
    area.Activate(true);
    bare.Activate(false);
    EXPECT_NE(area.Info(), nullptr);
    EXPECT_TRUE(area.Info()->empty());
    EXPECT_EQ(bare.Info(), nullptr) << "no entries, nothing is built";
    EXPECT_FALSE(area.IsFilling());
    EXPECT_EQ(area.Count() + bare.Count(), 0);
}

TEST_F(ClickerAreaTest, ATapRemovesOnlyThatCollectibleAndClearReturnsTheRestToThePool) {
    Group& group = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    AddPoints(area, 3);
    Start();
    Fill(area, 3);
    // A copy, because Deactivate and Clear change the area's own list.
    const auto objects = area.Objects();

    // Takes the collectible off the list but leaves it spawned in the pool, whereas Clear also
    // gives back what it removes.
    area.Deactivate(objects[1]);
    EXPECT_EQ(area.Objects(), (std::vector<ClickerObject*>{objects[0], objects[2]}));
    area.Clear();
    EXPECT_EQ(area.Count(), 0);
    EXPECT_FALSE(Pool().IsSpawned(objects[0]->Owner()));
    EXPECT_FALSE(Pool().IsSpawned(objects[2]->Owner()));
    EXPECT_TRUE(Pool().IsSpawned(objects[1]->Owner())) << "a tapped one leaves by its own exit";
}

// The manager is not started in this test, so an entry must find and change its group without it
// being awake.
TEST_F(ClickerAreaTest, AnEntryKeepsItsGroupOnceFound) {
    Group& group = AddGroup();
    Group& other = AddGroup();
    ClickerArea& area = AddArea("Meadow", {&group});
    ClickerArea::ClickerGroup& entry = area.Groups.front();
    EXPECT_EQ(entry.GroupIndex(), group.Index());
    EXPECT_EQ(entry.Group().get(), &group);
    entry.SetGroup(&other);
    EXPECT_EQ(entry.Group().get(), &other);
    // Null clears the stored index as well, so the old group is not found again through it.
    entry.SetGroup(nullptr);
    EXPECT_EQ(entry.GroupIndex(), -1);
    EXPECT_EQ(entry.Group(), nullptr);

    const ClickerArea::ClickerGroup loose(&area);
    EXPECT_FALSE(loose.HasCollider());
    EXPECT_EQ(loose.DisabledArea, -1);
}

TEST_F(ClickerAreaTest, TheStoredFormOfAnEntryFlagsItsBox) {
    ClickerArea& area = AddArea("Meadow", {});
    const engine::Bounds box({1.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 2.0f});
    // Both entries get the same box and differ in the flag, so the flag alone decides whether the
    // box is stored.
    const ClickerArea::ClickerGroup boxed(&area, 3, box, true, 7);
    const ClickerArea::ClickerGroup open(&area, 4, box, false, 8);
    struct Case {
        ClickerArea::Savedata saved;
        int32_t group, disabled;
        bool gotDisabled, gotBox;
        engine::Bounds box;
    };
    // The second entry's box comes out as a default one, and a null entry gives -1 for both
    // numbers with neither flag set.
    const Case cases[] = {
        {ClickerArea::Savedata(&boxed), 3, 7, true, true, box},
        {ClickerArea::Savedata(&open), 4, 8, true, false, {}},
        {ClickerArea::Savedata(nullptr), -1, -1, false, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.saved.GroupIndex, c.group);
        EXPECT_EQ(c.saved.DisabledArea, c.disabled);
        EXPECT_EQ(c.saved.GotDisabledArea, c.gotDisabled);
        EXPECT_EQ(c.saved.GotCollider, c.gotBox);
        EXPECT_EQ(c.saved.Collider, c.box);
    }
}

// The area as the content gives it: its entries read from their stored form after the scene is read.
TEST_F(ClickerAreaTest, AnEntryWithoutABoxIsReportedAtLoadAndTheOthersStillSpawn) {
    // The first entry is marked as having no box. The second has one but lacks the GotDisabledArea
    // flag, so its DisabledArea of 4 must not be taken over.
    static constexpr const char* kScene = R"({"objects": [{"name": "Clickers", "behaviours": [
        {"class": "ClickerManager", "maxGroup": 2, "temps": [
            {"class": "PrefabGroup", "index": 1, "Clickers": [{}],
             "ClickerReward": [{"_type": "item", "_rewardItem": 7, "_count": 5}]},
            {"class": "PrefabGroup", "index": 2, "Clickers": [{}],
             "ClickerReward": [{"_type": "item", "_rewardItem": 7, "_count": 5}]}]}],
        "children": [{"name": "Meadow", "behaviours": [{"class": "ClickerArea", "owner": {"path": "Clickers"},
            "UseSpawnPoint": false, "groupIndexes": [
                {"GroupIndex": 1, "GotCollider": false, "GotDisabledArea": true, "DisabledArea": 3},
                {"GroupIndex": 2, "GotCollider": true, "DisabledArea": 4,
                 "Collider": {"center": [1, 0, 2], "extents": [2, 0, 1]}}]}]}]}]})";
    engine::SceneLoader loader;
    auto document = engine::SceneLoader::ParseScene("scenes/clickers.json", kScene);
    ASSERT_NE(document, nullptr);
    const auto roots = loader.BuildScene("scenes/clickers.json", *document);
    ASSERT_EQ(roots.size(), 1u);
    // Comparing the whole list also proves that the second entry loads without an error.
    EXPECT_EQ(logs->Errors(), std::vector<std::string>{
                                  "The clicker area 'Meadow' has an entry of group 1 without a box; it is left out"});
    auto* loaded = roots[0]->GetComponent<ClickerManager>();
    auto* meadow = roots[0]->Children()[0]->GetComponent<ClickerArea>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(meadow, nullptr);
    ASSERT_EQ(meadow->Groups.size(), 1u);
    EXPECT_EQ(meadow->Groups[0].GroupIndex(), 2);
    EXPECT_EQ(meadow->Groups[0].DisabledArea, -1) << "its stored form does not flag it";
    // The stored extents are half sizes: (2, 0, 1) becomes a size of (4, 0, 2).
    EXPECT_EQ(meadow->Groups[0].GetCollider(), engine::Bounds({1.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 2.0f}));

    // The scene's descriptions are empty and name no template, so the loaded manager borrows the
    // fixture's before its objects are activated.
    loaded->DefaultObject = manager->DefaultObject;
    roots[0]->SetActive(true);
    Frames(1);
    meadow->Activate(true);
    ASSERT_EQ(meadow->Count(), 1);
    // The group has to come from the loaded manager, not from the fixture's own.
    EXPECT_EQ(meadow->Objects()[0]->Group(), loaded->FindGroup<Group>(2).get());
}

}  // namespace
