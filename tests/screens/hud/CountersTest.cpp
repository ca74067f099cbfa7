/*
 * Builds resource, storage, people and card counters by hand under a canvas and checks what they
 * show after direct calls and after a stepped clock. A run of the animation goes through
 * SetTargetValue, which plans a step, and ValueTweenProgress, which carries the planned value into
 * the counter and its label. The storage and card counters take their figures from the player's
 * storage and from the static farm settings instead of from the number passed in. Their updates
 * arrive through static events, so a test raises the event itself and then lets frames pass before
 * it reads a bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "entities/farms/EntityFarmSettings.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/hud/CardIndicator.h"
#include "screens/hud/PeopleIndicator.h"
#include "screens/hud/StorageIndicator.h"
#include "tests/support/FarmRulesReset.h"
#include "tests/support/Windows.h"

namespace {

// Adds a goods player and a storage counter to the HUD parts of the base fixture. The base
// destructor runs after this one, so the farm rules are put back while the base's objects still
// exist.
class CountersTest : public HudFixture {
protected:
    // The card test fills static collections of EntityFarmSettings, which outlive the fixture.
    // Without a reset here their entries would be counted in later tests.
    ~CountersTest() override { ResetFarmRulesValues(); }

    // The own player whose goods storage holds 7 planks out of 99, beside a main storage.
    Player* MakeGoodsPlayer() { return MakeItemsPlayer(GoodsAndMain(99), {{kPlank, 7}}); }

    // Wires a storage counter while its object is inactive and activates it last, so that the tag,
    // bar and icon are in place when the components wake. Setting StorageTag after the activation
    // would be too late for a storage chosen at waking.
    StorageIndicator* MakeStorageCounter(const std::string& tag) {
        engine::Object* object = engine::Object::Create("Storage counter", canvas);
        object->SetActive(false);
        engine::Object* iconObject = engine::Object::Create("Icon", object);
        auto* counter = object->AddComponent<StorageIndicator>();
        counter->icon = iconObject->AddComponent<engine::UIImage>();
        counter->iconScaleTweener = iconObject->AddComponent<engine::TweenScale>();
        counter->iconColorTweener = iconObject->AddComponent<engine::TweenColor>();
        // Both tweens start disabled, so the icon keeps its plain scale and colour until a pulse
        // plays them.
        counter->iconScaleTweener->SetEnabled(false);
        counter->iconColorTweener->SetEnabled(false);
        counter->StorageTag = tag;
        counter->expSlider = MakeBar<UIValueSlider>(engine::Object::Create("Bar", object));
        // The icon starts hidden; AnimationStart is what shows it in the icon test.
        counter->IconEnable(false);
        object->SetActive(true);
        return counter;
    }
    static bool IconShown(const ResourceIndicator& counter) { return counter.icon->Enabled(); }
};

// The planned value is the current value plus the gap divided by the steps still pending. From 100
// to 500 with one step this is 100 + 400 / 1 = 500.
TEST_F(CountersTest, StepsCloseTheGapToTheTargetInEqualShares) {
    auto* counter = MakeCounter<ResourceIndicator>();
    counter->Init(100);
    EXPECT_EQ(counter->VisualValue(), 100);
    counter->SetTargetValue(500, 1);
    EXPECT_EQ(counter->VisualValue(), 500);
    counter->ValueTweenProgress();
    EXPECT_EQ(counter->value, 500);
    EXPECT_EQ(TextOf(counter->label), "500");

    // Two calls add up to two pending steps: 500 + (900 - 500) / 2 = 700. The first progress call
    // lands on 700 and leaves one step, and the second closes the remaining 200 to reach 900.
    counter->SetTargetValue(900, 1);
    counter->SetTargetValue(900, 1);
    EXPECT_EQ(counter->VisualValue(), 700);
    counter->ValueTweenProgress();
    EXPECT_EQ(counter->value, 700);
    EXPECT_EQ(counter->stepsCount, 1);
    counter->ValueTweenProgress();
    EXPECT_EQ(counter->value, 900);
    EXPECT_EQ(counter->stepsCount, 0);

    // Steps left over from a run are dropped whenever the counter is shown again.
    counter->SetTargetValue(1000, 3);
    // Three steps are still pending here, and going through inactive to active has to clear them.
    // Otherwise the next run would divide its gap by too many steps.
    counter->Owner().SetActive(false);
    counter->Owner().SetActive(true);
    EXPECT_EQ(counter->stepsCount, 0);
}

TEST_F(CountersTest, APulseFlashesFromBlackAndTheFinalPulseFromThePresentColour) {
    auto* counter = MakeCounter<ResourceIndicator>();
    counter->Pulse();
    EXPECT_FLOAT_EQ(counter->iconScaleTweener->Duration(), 0.1f);
    EXPECT_FLOAT_EQ(counter->iconColorTweener->Duration(), 0.1f);
    EXPECT_EQ(counter->iconColorTweener->from, engine::Color::Black());
    EXPECT_EQ(counter->iconScaleTweener->from, engine::Vector3::One() * 1.1f);
    // Four steps of 0.05 s make 0.2 s, enough for the 0.1 s pulse to finish before the icon is
    // recoloured by hand.
    Step(0.05f, 4);

    // Grey is neither the black a pulse starts from nor the white it ends in, so the final pulse's
    // starting colour can have come from the icon alone.
    counter->icon->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    counter->FinalPulseAnimation(0.3f);
    EXPECT_FLOAT_EQ(counter->iconColorTweener->Duration(), 0.3f);
    EXPECT_EQ(counter->iconColorTweener->from, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    Step(0.1f, 5);
    EXPECT_EQ(counter->icon->GetColor(), engine::Color::White());
}

// The 42 passed in is ignored in both calls, since the storage holds 7 planks. The same holds for
// the target value, so a drop animation can't push the counter past what is stored.
TEST_F(CountersTest, AStorageCounterShowsItsStorageWhateverItIsGiven) {
    MakeGoodsPlayer();
    auto* counter = MakeStorageCounter("goods");
    counter->SetValue(42);
    EXPECT_EQ(counter->value, 7);
    counter->SetTargetValue(42, 1);
    EXPECT_EQ(counter->targetValue, 7);
    Step(0.05f, 20);
    EXPECT_EQ(TextOf(counter->expSlider->Count), "7/99");

    // A tag that matches no storage falls back to the one that the goods counter uses. Init with a
    // known tag then moves the counter to that storage.
    auto* unknown = MakeStorageCounter("nowhere");
    EXPECT_EQ(unknown->targetStorage, counter->targetStorage);
    unknown->Init("main");
    EXPECT_NE(unknown->targetStorage, counter->targetStorage);
}

TEST_F(CountersTest, AStorageCounterBarFollowsItsStorageOnLandingsAndOnItsOwnUpdatesOnly) {
    Player* player = MakeGoodsPlayer();
    auto* counter = MakeStorageCounter("goods");
    Step(0.05f, 20);
    player->Items->AddItem(kPlank, 3);
    // The 500 serves as a signal that something landed: the counter reads its storage again and
    // finds 7 + 3 = 10.
    counter->SetTargetValue(500, 1);
    Step(0.05f, 20);
    EXPECT_EQ(TextOf(counter->expSlider->Count), "10/99");

    PlayerItems::Storage* goods = counter->targetStorage;
    PlayerItems::Storage* main = player->Items->GetStorage(std::string_view("main"));
    // Writing the size alone doesn't reach the bar, and an event for the main storage is ignored
    // too. The bar goes from 99 to 120 when the event names the counter's own storage.
    goods->Size.valueBase = 120;
    Extensions::Execute(PlayerItems::Storage::OnStorageUpdate, main, nullptr);
    Step(0.05f, 20);
    EXPECT_EQ(TextOf(counter->expSlider->Count), "10/99");
    Extensions::Execute(PlayerItems::Storage::OnStorageUpdate, goods, nullptr);
    Step(0.05f, 20);
    EXPECT_EQ(TextOf(counter->expSlider->Count), "10/120");

    const size_t handlers = PlayerItems::Storage::OnStorageUpdate.Count();
    // The event is static and outlives the counter, so the counter has to take its handler away
    // when it is destroyed. A handler left behind would be called on a dead object.
    engine::DestroyNow(&counter->Owner());
    EXPECT_EQ(PlayerItems::Storage::OnStorageUpdate.Count(), handlers - 1);
}

TEST_F(CountersTest, AStorageCounterIconShowsAtTheFirstFlightAndHidesAfterTheLastLanding) {
    MakeGoodsPlayer();
    auto* counter = MakeStorageCounter("goods");
    EXPECT_FALSE(IconShown(*counter));
    // Two flights as the drop animation drives them.
    counter->AnimationStart();
    EXPECT_TRUE(IconShown(*counter));
    counter->Pulse();
    counter->SetTargetValue(0, 1);
    counter->ValueTweenProgress();
    Step(0.05f, 6);
    EXPECT_TRUE(IconShown(*counter));
    counter->Pulse();
    counter->SetTargetValue(0, 1);
    counter->ValueTweenProgress();
    counter->FinalPulse();
    counter->AnimationEnd();
    EXPECT_TRUE(IconShown(*counter));
    // The end's flash carries the final pulse's finish: the icon goes 0.1 s after the last landing.
    Step(0.05f, 4);
    EXPECT_FALSE(IconShown(*counter));

    // A new run within the 2.5 s keeps its icon past the earlier run's hiding time, and its end's flash no longer
    // carries the final pulse's finish: only the 2.5 s hide takes the icon away.
    counter->AnimationStart();
    EXPECT_TRUE(IconShown(*counter));
    // Six steps of 0.5 s pass 3 s, beyond the 2.5 s after which the earlier run would have hidden
    // the icon. The new start has to cancel that pending hide.
    Step(0.5f, 6);
    EXPECT_TRUE(IconShown(*counter));
    counter->AnimationEnd();
    // The icon is still there 2 s after this end and gone at 3 s, on either side of the 2.5 s
    // limit.
    Step(0.5f, 4);
    EXPECT_TRUE(IconShown(*counter));
    Step(0.5f, 2);
    EXPECT_FALSE(IconShown(*counter));
}

// SetValue writes the label and leaves the value field at 3. Seven digits show that the number is
// neither shortened nor grouped.
TEST_F(CountersTest, APeopleCounterWritesPlainDigitsAndKeepsItsValue) {
    auto* counter = MakeCounter<PeopleIndicator>();
    counter->value = 3;
    counter->SetValue(1234567);
    EXPECT_EQ(TextOf(counter->label), "1234567");
    EXPECT_EQ(counter->value, 3);
    counter->Pulse();
    EXPECT_EQ(counter->label->GetColor(), GUIItem::GoodColor);
    counter->FinalPulse();
    EXPECT_FLOAT_EQ(counter->iconColorTweener->Duration(), 0.3f);
    counter->StartTween(GUIItem::BadColor);
    EXPECT_EQ(counter->label->GetColor(), GUIItem::BadColor);
}

TEST_F(CountersTest, ACardCounterShowsUnlockedOutOfAllAndOpensTheLootboxWindow) {
    MakeGoodsPlayer();
    auto* window = testsupport::AddWindow<LootboxesInterface>("Lootboxes");
    Step(0.05f, 2);
    // Null entries are enough because the counter uses the size of the list and not the seeds in
    // it. The expected total of 12 relies on the list being empty before this loop.
    for (int i = 0; i < 12; ++i)
        EntityFarmSettings::AllSeeds.push_back(nullptr);
    auto* counter = MakeCounter<CardIndicator>();
    for (int32_t id : {5, 6, 7})
        EntityFarmSettings::seedLevels[id] = 1;
    // The label shows the three levelled seeds out of 12, while the value field keeps the 99 it
    // was given. The level event below recounts and replaces that value with 4.
    counter->SetValue(99);
    EXPECT_EQ(TextOf(counter->label), "3/12");
    EXPECT_EQ(counter->value, 99);
    EntityFarmSettings::seedLevels[8] = 1;
    // The event carries a null seed, so the new count has to come from seedLevels and the handler
    // mustn't use the seed.
    Extensions::Execute(EntityFarmSettings::OnSeedLevelChanged, nullptr, 1);
    EXPECT_EQ(TextOf(counter->label), "4/12");
    EXPECT_EQ(counter->value, 4);

    ASSERT_FALSE(window->IsOpened());
    counter->OpenUI();
    EXPECT_TRUE(window->IsOpened());
}

}  // namespace
