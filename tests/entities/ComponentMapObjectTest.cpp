/*
 * Follows taps, swipes, clickability, size, flips and saving through a ComponentMapObjectData and
 * the map object on its view. A tap has to pass the static onMapObjectSelect event, then the
 * data's first stage; if no handler there takes it, the second stage runs with a bounce. The data
 * holds the lasting state and hands it to whichever map object the current view has. Because
 * onMapObjectSelect is shared by all map objects, the fixture clears it before and after each
 * test, and tests that need taps to pass must subscribe to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownFixture.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObject.h"
#include "entities/components/ComponentMapObjectData.h"
#include "tests/support/MapObjectProbe.h"
#include "world/MapObject.h"

namespace {

// Entities of the shipped content in the placements town: the sawmill is (2, 1, 3) with its entrance at
// (1, 0, 2) and the point before it at (1, 0, 3); the placement 47 is a flipped mayor.
class ComponentMapObjectTest : public TownFixture {
protected:
    ComponentMapObjectTest() { MapObject::onMapObjectSelect.Clear(); }
    ~ComponentMapObjectTest() override { MapObject::onMapObjectSelect.Clear(); }

    static ComponentMapObjectData* MapOf(EntityBase* entity) {
        return entity ? entity->GetData<ComponentMapObjectData>() : nullptr;
    }
    // A null record becomes the word "nothing", which keeps it apart from an empty JSON object in
    // the comparisons.
    static std::string Saved(ComponentMapObjectData* data) {
        JsonObjectPtr json = data->Serialize();
        return json ? json->ToJson() : "nothing";
    }
    // A shown sawmill of the own town, with the map in a mode that selects everything.
    ComponentMapObjectData* ShownSawmill(engine::Vector3 position = {}) {
        LoadFixtureScene();
        MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
        EntityBase* mill = EntityBase::Create(Named("sawmill"), position);
        // The frames run before the view is checked, and callers may then use data->mapObject at
        // once.
        Frames(2);
        EXPECT_NE(mill->ViewObject, nullptr);
        return MapOf(mill);
    }
    // Records the stages' calls as "first1 true", "second false" and so on.
    void Watch(ComponentMapObjectData* data, bool firstAnswer, bool secondStage = true) {
        // The comma expression notes the call first and then yields false, so this handler is
        // recorded but does not take the tap.
        data->OnSelectFirst.Subscribe([this](bool current) { return Note("first1", current), false; });
        data->OnSelectFirst.Subscribe(
            [this, firstAnswer](bool current) { return Note("first2", current), firstAnswer; });
        // Leaving this handler out gives a second stage with no subscribers, which is a case of
        // its own: no bounce follows.
        if (secondStage) data->OnSelectSecond.Subscribe([this](bool current) { Note("second", current); });
        data->OnSwipedFirst.Subscribe([this](bool current) { return Note("swipe1", current), false; });
        data->OnSwipedSecond.Subscribe([this](bool current) { Note("swipe2", current); });
    }
    void Note(const char* what, bool current) { calls.push_back(std::string(what) + (current ? " true" : " false")); }

    std::vector<std::string> calls;
};

TEST_F(ComponentMapObjectTest, WithoutTheMapsVetoNoTapReachesAnyHandler) {
    ComponentMapObjectData* data = ShownSawmill();
    Watch(data, false);
    // This removes the handler that ShownSawmill subscribed. An event with no handlers counts as a
    // refusal, just like the handler below that answers false.
    MapObject::onMapObjectSelect.Clear();
    data->mapObject->OnTap();
    EXPECT_TRUE(calls.empty());
    MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return false; });
    data->OnObjectSelect();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(testsupport::TakePump(data->mapObject.Get()));
}

TEST_F(ComponentMapObjectTest, EveryFirstStageHandlerIsAskedAndATrueOneTakesTheTap) {
    ComponentMapObjectData* data = ShownSawmill();
    Watch(data, true);
    data->mapObject->OnTap();
    // The answer true from first2 ends the tap in the first stage. The second stage has a handler
    // as well, yet it is not called and there is no bounce.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1 true", "first2 true"}));
    EXPECT_FALSE(testsupport::TakePump(data->mapObject.Get()));
}

TEST_F(ComponentMapObjectTest, TheSecondStageRunsAndBouncesOnlyWhenItHasHandlers) {
    ComponentMapObjectData* data = ShownSawmill();
    Watch(data, false, false);
    data->OnObjectSelect();
    EXPECT_EQ(calls, (std::vector<std::string>{"first1 true", "first2 true"}));
    EXPECT_FALSE(testsupport::TakePump(data->mapObject.Get())) << "no second stage, no bounce";

    // The notes of the first round are dropped so that the next comparison sees one tap only.
    calls.clear();
    data->OnSelectSecond.Subscribe([this](bool current) { Note("second", current); });
    data->OnObjectSelect();
    EXPECT_EQ(calls, (std::vector<std::string>{"first1 true", "first2 true", "second true"}));
    EXPECT_TRUE(testsupport::TakePump(data->mapObject.Get()));
}

TEST_F(ComponentMapObjectTest, ASwipeTakesTheSameRoadWithoutTheMapsVeto) {
    ComponentMapObjectData* data = ShownSawmill();
    // With the map's event empty a tap would stop at once, but a swipe does not ask it and goes
    // through both of its own stages to the bounce.
    MapObject::onMapObjectSelect.Clear();
    Watch(data, false);
    data->mapObject->OnSwipe();
    EXPECT_EQ(calls, (std::vector<std::string>{"swipe1 true", "swipe2 true"}));
    EXPECT_TRUE(testsupport::TakePump(data->mapObject.Get()));
}

TEST_F(ComponentMapObjectTest, AnotherPlayersEntityAnswersNeitherTapsNorSwipesUnlessAllowed) {
    LoadFixtureScene();
    MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
    // The sawmill is put into a registry other than the player's own, which is what makes it
    // another player's entity.
    EntitiesController* strange = BareRegistry();
    ComponentMapObjectData* data = MapOf(EntityBase::Create(Named("sawmill"), {}, std::nullopt, strange));
    ASSERT_NE(data, nullptr);
    Watch(data, false);
    data->OnObjectSelect();
    data->OnObjectSwipe();
    EXPECT_TRUE(calls.empty());

    // The flag lets the tap through, but the handlers now receive false, so they can still tell
    // that the entity is not the current player's.
    data->AllowOtherPlayerClicks = true;
    data->OnObjectSelect();
    EXPECT_EQ(calls, (std::vector<std::string>{"first1 false", "first2 false", "second false"}));
}

TEST_F(ComponentMapObjectTest, BlockersDecideByPriorityAndTheLastOfTheHighestWins) {
    ComponentMapObjectData* data = ShownSawmill();
    // Blockers are told apart by address, so three separate variables are needed; their equal
    // values play no part.
    const int a = 0, b = 0, c = 0;
    data->IsClickableSet(&a, false, 1);
    data->IsClickableSet(&b, true, 1);
    // Both entries have priority 1 and b was set last, so its true beats the false of a.
    EXPECT_TRUE(data->IsClickable);
    data->IsClickableSet(&c, false, 0);
    EXPECT_TRUE(data->IsClickable) << "a lower priority changes nothing";
    data->IsClickableReset(&a);
    data->IsClickableReset(&b);
    // Only c is left, and its false at priority 0 now decides although it was outranked before.
    EXPECT_FALSE(data->IsClickable);
    EXPECT_FALSE(data->mapObject->IsClickable()) << "the result reaches the map object";
    data->IsClickableReset(&c);
    EXPECT_TRUE(data->IsClickable);
    EXPECT_EQ(data->clickableMap, nullptr) << "the last blocker leaving drops the map";
    EXPECT_TRUE(data->mapObject->IsClickable());

    data->IsClickableSet(&a, false, 2);
    // Had the entry with priority 2 stayed beside this one, its false would have won.
    data->IsClickableSet(&a, true, 0);
    EXPECT_TRUE(data->IsClickable) << "a blocker's new entry replaces its old one";
    // The entry of b was already removed above, so the one entry counted next is that of a.
    data->IsClickableReset(&b);
    EXPECT_EQ(data->clickableMap->Count(), 1u) << "an unknown blocker removes nothing";
}

TEST_F(ComponentMapObjectTest, AFlippedObjectExchangesXAndZOfItsSizeAndEntrance) {
    ComponentMapObjectData* data = ShownSawmill({4, 0, 6});
    EXPECT_EQ(data->MapSize(), engine::Vector3(2, 1, 3));
    EXPECT_TRUE(data->GotEntrance());
    data->SetFlipped(true, false);
    EXPECT_TRUE(data->mapObject->IsFlipped());
    // The settings size (2, 1, 3) is unchanged; the flip exchanges x and z when the size is read.
    EXPECT_EQ(data->MapSize(), engine::Vector3(3, 1, 2));
    // The entrance (1, 0, 2) turns into (2, 0, 1) and is added to the position (4, 0, 6), giving
    // (6, 0, 7). The point before it goes from (1, 0, 3) to (3, 0, 1) and so to (7, 0, 7).
    EXPECT_EQ(data->EntrancePosition(), engine::Vector3(6, 0, 7));
    EXPECT_EQ(data->PreEntrancePosition(), engine::Vector3(7, 0, 7));
    EXPECT_EQ(ComponentMapObjectData::EntrancePosition({}, {1, 0, 2}, false), engine::Vector3(1, 0, 2));

    std::optional<engine::Bounds> box = ComponentMapObject::GetBounds(data->Entity(), true);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->center, engine::Vector3(4, 0, 6));
    EXPECT_EQ(box->size, engine::Vector3(3, 1, 2));
    // The cast chooses the overload that takes a definition; a null one gives an empty optional
    // instead of a size.
    EXPECT_EQ(ComponentMapObject::GetSize(static_cast<const EntityData*>(nullptr)), std::nullopt);
    EXPECT_FLOAT_EQ(data->Settings()->TentHeight(), 2.5f);
    // The world size takes its height from the tent, 2.5 in place of 1. It belongs to the
    // settings, so x and z stay as they are although this object is flipped.
    EXPECT_EQ(data->Settings()->WorldSize(), engine::Vector3(2, 2.5f, 3));
}

TEST_F(ComponentMapObjectTest, TheSettingsSizeClearsTheCustomSizeAndThenNothingIsSaved) {
    ComponentMapObjectData* data = ShownSawmill();
    EXPECT_EQ(Saved(data), "nothing");
    data->MapSize({4, 1, 4});
    EXPECT_EQ(Saved(data), R"({"x":4,"y":1,"z":4})");
    // This equals the settings size, so the setter drops the custom size instead of storing a
    // copy, and the record has nothing to hold.
    data->MapSize({2, 1, 3});
    EXPECT_EQ(data->CustomMapSize, std::nullopt);
    EXPECT_EQ(Saved(data), "nothing");

    data->Deserialize(std::make_shared<JsonObject>(JsonObject{{"x", 5}}));
    EXPECT_EQ(data->MapSize(), engine::Vector3(5, 0, 0)) << "missing members read as 0";
    // Without an x the size from the previous record stays at (5, 0, 0), and the new flip makes it
    // read as (0, 0, 5).
    data->Deserialize(std::make_shared<JsonObject>(JsonObject{{"f", true}}));
    EXPECT_TRUE(data->mapObject->IsFlipped());
    EXPECT_EQ(data->MapSize(), engine::Vector3(0, 0, 5)) << "a record without x keeps the size";
}

TEST_F(ComponentMapObjectTest, AFlippedPlacementSavesNoFlipUntilItIsTurnedBack) {
    LoadFixtureScene();
    Frames(1);
    ComponentMapObjectData* mayor = MapOf(Own().GetEntityByID(kFlipped));
    ASSERT_NE(mayor, nullptr);
    EXPECT_TRUE(mayor->isFlippedDefault);
    EXPECT_TRUE(mayor->IsFlipped());
    ASSERT_NE(mayor->mapObject, nullptr) << "a character's view gets the map object it lacks";
    EXPECT_TRUE(mayor->mapObject->IsFlipped());
    // A flip is saved only where it differs from the placement's. This one is flipped by default
    // and still is, so there is no record; turning it back has to be written as false.
    EXPECT_EQ(Saved(mayor), "nothing");
    mayor->IsFlipped(false);
    EXPECT_EQ(Saved(mayor), R"({"f":false})");

    Player::Current()->Save(true);
    NextRun();
    // The data must be looked up again, since the pointer from before NextRun belongs to the
    // previous run.
    mayor = MapOf(Own().GetEntityByID(kFlipped));
    EXPECT_FALSE(mayor->IsFlipped()) << "the saved flip over the placement's";
    EXPECT_EQ(Saved(mayor), R"({"f":false})");
}

TEST_F(ComponentMapObjectTest, ANewViewGetsTheDataTheOldOneHad) {
    ComponentMapObjectData* data = ShownSawmill();
    EntityBase* mill = data->Entity();
    const int blocker = 0;
    // From here to IsNodeAvailable the state is set through the data, not on the map object, so it
    // can outlive the view that is destroyed next.
    data->IsClickableSet(&blocker, false, 0);
    data->IsDraggable(false);
    data->SetFlipped(true, true);
    bool asked = false;
    data->IsNodeAvailable([&asked](MapObject*, EntityData*, int32_t, int32_t) { return asked = true; });
    mill->ViewObjectDestroy();
    EXPECT_EQ(data->mapObject, nullptr);
    // With no map object both calls must do nothing, and the bounce must not be remembered for the
    // next view.
    data->Pump();
    data->StartSquash();

    mill->ViewObjectCreate();
    MapObject* shown = data->mapObject.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->data, data);
    EXPECT_TRUE(shown->IsInitialized());
    EXPECT_FALSE(shown->IsClickable());
    EXPECT_FALSE(shown->Draggable);
    EXPECT_TRUE(shown->IsFlipped());
    EXPECT_FALSE(testsupport::TakePump(shown)) << "a bounce asked without a view is not kept";
    ASSERT_TRUE(shown->NodeIsAvailable);
    // Calling the function directly shows that the new map object holds the very one given to the
    // data earlier, since it sets the captured flag.
    shown->NodeIsAvailable(shown, nullptr, 0, 0);
    EXPECT_TRUE(asked);
    data->StartSquash();
    EXPECT_TRUE(testsupport::Squashing(shown));
    data->StopSquash();
    EXPECT_FALSE(testsupport::Squashing(shown)) << "the wobble finishes its cycle and stops";
}

TEST_F(ComponentMapObjectTest, TheDataStartsFromTheSettings) {
    LoadFixtureScene();
    // The values are read right after Create with no frame in between, so they have to be in place
    // once the data is made.
    ComponentMapObjectData* billboard = MapOf(EntityBase::Create(Named("billboard"), {}));
    ASSERT_NE(billboard, nullptr);
    EXPECT_FALSE(billboard->IsDraggable());
    EXPECT_TRUE(billboard->FocusOnTap);
    ComponentMapObjectData* walker = MapOf(EntityBase::Create(Named("townsman"), {}));
    EXPECT_EQ(walker->ObjectType, MapObject::Type::FreeWalker);
    EXPECT_TRUE(walker->IsDraggable());
    EXPECT_FALSE(walker->isFlippedDefault) << "an entity made in play has no placement";
}

}  // namespace
