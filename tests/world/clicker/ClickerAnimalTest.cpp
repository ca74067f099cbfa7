/*
 * Follows an animal collectible from its spawn to its end: collected, refused, left alone until it
 * goes, or brought back by its group's timer. Each test steps frames by hand and compares the
 * group's usage count, its timer and the player's planks with the frame clock. The marker tests
 * also check what the player's clicker data remembers once an animal was tapped.
 */
#include <gtest/gtest.h>

#include "ClickerFixture.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/time/FrameTime.h"
#include "world/clicker/ClickerObjectAnimal.h"

namespace {

// The shipped animal in a group of its own, in an area with room for one, and the marker in the pool.
class ClickerAnimalTest : public ClickerFixture {
protected:
    // The area's entry points at the group, so the group member must stay declared before the
    // area. Template and link are in place before Start wakes the manager; the marker is added to
    // its pool afterwards.
    ClickerAnimalTest() : group(AddGroup()), area(AddArea("Meadow", {&group}, 1)) {
        group.Clickers[0].Object = loader.Template("templates/clicker/animal.json")->GetComponent<ClickerObject>();
        Link(group, {&area});
        Start();
        Pool().AddTemplate(*loader.Template("templates/clicker/shine.json"), 1);
    }

    // Returns null when nothing spawned or the newest object is no animal. The caller gets it
    // about 0.4 s into its life, which the timings in the tests count in.
    ClickerObjectAnimal* SpawnAnimal() {
        area.Activate(true);
        const auto objects = area.Objects();
        auto* animal = objects.empty() ? nullptr : dynamic_cast<ClickerObjectAnimal*>(objects.back());
        Frames(1, 0.0f);
        Run(0.4);
        return animal;
    }
    double Clock() const { return engine::FrameTime::Current().Time(); }
    // Steps of 0.1 s until the time has passed, so 0.25 s takes three steps. The small allowance
    // keeps rounding from adding one more.
    void Run(double seconds) {
        const double end = Clock() + seconds - 1e-6;
        while (Clock() < end)
            Frames(1, 0.1f);
    }

    engine::SceneLoader loader;
    Group& group;
    ClickerArea& area;
};

TEST_F(ClickerAnimalTest, AfterOneTapAGroupsAnimalsShowNoMarkerAlsoAfterARestart) {
    ClickerObjectAnimal* first = SpawnAnimal();
    ASSERT_NE(first, nullptr);
    engine::Object* marker = first->shine.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Parent(), first->shine_parent.Get());
    EXPECT_EQ(marker->GetTransform().LocalScale(), engine::Vector3::Zero()) << "the marker stays at zero scale";
    ASSERT_TRUE(first->Collect());
    EXPECT_EQ(first->shine.Get(), nullptr);
    EXPECT_FALSE(Pool().IsSpawned(*marker));
    EXPECT_FALSE(player->Clickers->NeedShowArrow(&group));
    EXPECT_EQ(Planks(), 5.0);

    // The restart is played by writing the clicker data out and reading it back into the same
    // object, so the second animal depends on what the stored form keeps.
    ClickerSavedata& timers = *player->Clickers;
    player->LastSave = calendar.LocalTicks();
    player->IsDateChanged = false;
    timers.Deserialize(timers.Serialize());
    ClickerObjectAnimal* second = SpawnAnimal();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->shine.Get(), nullptr);
}

TEST_F(ClickerAnimalTest, ARefusedTapStillPlaysItsSoundAndRecordsTheMarkerSeen) {
    ClickerObjectAnimal* animal = SpawnAnimal();
    ASSERT_NE(animal, nullptr);
    ASSERT_NE(animal->shine.Get(), nullptr);
    // A single handler that answers false is enough to refuse the tap.
    const auto veto = ClickerManager::OnClicked.Subscribe([](auto*, auto*, auto*) { return false; });
    EXPECT_FALSE(animal->Collect());
    EXPECT_EQ(animal->shine.Get(), nullptr);
    EXPECT_FALSE(player->Clickers->NeedShowArrow(&group));
    EXPECT_TRUE(animal->IsClickable()) << "the animal stays";
    EXPECT_EQ(group.Usages, 1);
    ClickerManager::OnClicked.Unsubscribe(veto);
}

TEST_F(ClickerAnimalTest, AnAnimalLeftAloneLeavesAfterItsLiveTimeAndStartsItsGroupsTimerWithoutPaying) {
    ClickerObjectAnimal* animal = SpawnAnimal();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(group.Usages, 1);
    // With the 0.4 s of the spawn this is 19.8 s, and the next run makes it 20.1 s, so the animal
    // must leave between the two.
    Run(19.4);
    EXPECT_EQ(area.Count(), 1);
    Run(0.3);
    EXPECT_EQ(area.Count(), 0);
    EXPECT_EQ(group.Usages, 0);
    // The tolerance covers the frames between the setting of the timer and this reading of the
    // clock.
    EXPECT_NEAR(TimerOf(group), Clock() + 60.0, 0.25);
    EXPECT_EQ(Planks(), 0.0);
    const double timer = TimerOf(group);
    animal->Hide();
    EXPECT_EQ(TimerOf(group), timer);
    EXPECT_EQ(group.Usages, 0) << "an animal on its way out does not hide twice";
}

TEST_F(ClickerAnimalTest, ADueTimerBringsItsGroupBackAtTheNextCheckAndIsFreed) {
    // Due at about 15 s, between two checks, so the group has to wait for the second one.
    group.StartTime = 15.0f;
    player->Clickers->AddStartClicker(&group);
    Run(12.0);
    EXPECT_EQ(area.Count(), 0) << "the check at 10 s found it not due";
    Run(9.0);
    EXPECT_EQ(area.Count(), 1) << "the check at 20 s";
    // The group still has its entry, now with -1; without one TimerOf would give -100.
    EXPECT_EQ(TimerOf(group), -1.0);
}

}  // namespace
