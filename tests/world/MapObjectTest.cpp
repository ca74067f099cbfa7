/*
 * Checks MapObject from both of its sides: what the grid answers for it, and how its transform,
 * colliders and sprites look. Shown puts a town entity on the map; Picked and CellsOf then read
 * the grid, while tweens move on as frames run. Tests that compare resting scales or colours
 * therefore run enough frames first. The later tests cover the selection fade with its lift, and
 * the static list of enabled objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MapTownFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/components/ComponentMapObjectData.h"
#include "tests/support/MapObjectProbe.h"
#include "visuals/Billboard.h"
#include "visuals/FloatLinearTweener.h"
#include "visuals/TweenScaleMulti.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/map/MapObjectSettings.h"
#include "world/map/MapSimple.h"

namespace {

class MapObjectTest : public MapTownFixture {};

TEST_F(MapObjectTest, AnInitialisedObjectIsOnTheClickableLayerInTheGridAndSoftensLargePumps) {
    MapObject* small = Shown("fountain", {4.5f, 0, 4.5f});
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Owner().Layer(), 8);
    EXPECT_TRUE(small->IsInitialized());
    EXPECT_EQ(small->animationKoef, 1.0f);
    EXPECT_EQ(Picked({4.5f, 0, 4.5f}), small);
    EXPECT_EQ(small->ScalingRoot.Get(), &small->Owner());
    EXPECT_FALSE(small->Is2DRoot);

    MapObject* large = Shown("sawmill", {10, 0, 10}, engine::Vector3{6, 1, 6});
    EXPECT_EQ(large->MapSize(), engine::Vector3(6, 1, 6));
    // A 6 x 6 object gets half the strength of the small one. Its pump swings around 1, first wide
    // and flat, then narrow and tall, and has to end at exactly 1 again.
    EXPECT_EQ(large->animationKoef, 0.5f);
    large->Pump();
    auto* tween = large->Owner().GetComponent<TweenScaleMulti>();
    ASSERT_NE(tween, nullptr);
    ASSERT_EQ(tween->Stages.size(), 4u);
    EXPECT_EQ(tween->Stages[1], engine::Vector3(1.05f, 0.9f, 1.05f));
    EXPECT_EQ(tween->Stages[2], engine::Vector3(0.975f, 1.05f, 0.975f));
    Frames(20);
    EXPECT_EQ(large->Owner().GetTransform().LocalScale(), engine::Vector3::One()) << "the pump ends at rest";
}

TEST_F(MapObjectTest, ClickabilitySwitchesCollidersAndTheGridsAnswer) {
    MapObject* fountain = Shown("fountain", {4.5f, 0, 4.5f});
    // Turning clickability off keeps the object's cells and changes what the grid answers, so
    // turning it on again needs no new registration.
    fountain->IsClickable(false);
    EXPECT_EQ(Picked({4.5f, 0, 4.5f}), nullptr) << "still registered, never answered";
    fountain->IsClickable(true);
    EXPECT_EQ(Picked({4.5f, 0, 4.5f}), fountain);

    engine::Object* bare = engine::Object::Create("bare");
    // Kept inactive while it is put together, so that the authored collider is already there when
    // the object becomes active.
    bare->SetActive(false);
    auto* late = bare->AddComponent<MapObject>();
    auto* authored = bare->AddComponent<engine::BoxCollider>();
    bare->SetActive(true);
    late->Init();
    EXPECT_FALSE(authored->Enabled()) << "not clickable at its first Init";
    late->IsClickable(true);
    EXPECT_TRUE(authored->Enabled()) << "colliders never gathered are set up";
    ASSERT_EQ(late->colliders.size(), 2u) << "the authored one and the one made for a moving object";
    // The authored collider and the one the object made for itself are switched together.
    late->IsClickable(false);
    EXPECT_FALSE(authored->Enabled());
    EXPECT_FALSE(late->collider->Enabled());
}

TEST_F(MapObjectTest, AFlipInDragModeSnapsForTheNewSizeAndGoesBackToTheDragInsteadOfTheGrid) {
    MapObject* mill = Shown("sawmill", {3.2f, 0, 7.7f});
    // A copy of the cell list, since the grid's own list may change when the object is registered
    // again.
    const std::vector<MapSimple::Node*> before = *grid->CellsOf(mill);
    map->currentMode(Map::MapControlMode::Drag);
    mill->data->SetFlipped(true, true);
    EXPECT_EQ(mill->MapSize(), engine::Vector3(3, 1, 2));
    // The flip turns 2 x 3 cells into 3 x 2, so the snapping changes sides: x now has an odd count
    // and goes from 3.2 to 3.5, z has an even one and goes from 7.7 to 8.
    EXPECT_EQ(mill->GetTransform().Position(), engine::Vector3(3.5f, 0, 8));
    EXPECT_TRUE(testsupport::TakePump(mill)) << "the drag took it again, lifted and pumped";
    // During a drag the grid still holds the old cells, although size and position have changed.
    EXPECT_EQ(*grid->CellsOf(mill), before);

    map->currentMode(Map::MapControlMode::Normal);
    // Flipped back, the mill has its old 2 x 3 size again, so the different cells come from the
    // place it has moved to.
    mill->data->SetFlipped(false, true);
    EXPECT_FALSE(testsupport::TakePump(mill));
    EXPECT_NE(*grid->CellsOf(mill), before) << "registered again at its new place";
}

TEST_F(MapObjectTest, AMirroredFlatObjectKeepsItsSignWhenItsViewComesBack) {
    MapObject* daily = Shown("daily", {4, 0, 4});
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->Is2DRoot);
    EXPECT_EQ(daily->baseScale, engine::Vector3(1.5f, 1.5f, 1));
    // Lets the appearance finish, as its tween also works on the scale that is compared next.
    Frames(20);
    daily->SetFlipped(true, false);
    EXPECT_EQ(daily->ScalingRoot->GetTransform().LocalScale(), engine::Vector3(-1.5f, 1.5f, 1));
    // A scale such as an interrupted tween could leave. Init must not take it as the new base: it
    // goes back to baseScale, 1.5, and puts the minus sign of the mirror on x.
    daily->ScalingRoot->GetTransform().SetLocalScale({-0.3f, 2, 1});
    daily->Init();
    EXPECT_EQ(daily->ScalingRoot->GetTransform().LocalScale(), engine::Vector3(-1.5f, 1.5f, 1))
        << "restored with its mirror before the pop";
    Frames(20);
    EXPECT_EQ(daily->ScalingRoot->GetTransform().LocalScale(), engine::Vector3(-1.5f, 1.5f, 1));
}

TEST_F(MapObjectTest, AMovingObjectGetsATriggerOnAKinematicBodyAndStaysOutOfTheGrid) {
    LoadFixtureScene();
    EntityBase* mayor = Own().GetEntity([](EntityBase* e) { return e->ID() == kFlipped; });
    ASSERT_NE(mayor, nullptr);
    Frames(2);
    MapObject* walker = mayor->GetData<ComponentMapObjectData>()->mapObject.Get();
    ASSERT_NE(walker, nullptr);
    ASSERT_TRUE(walker->IsDynamic());
    engine::BoxCollider* box = walker->collider.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    auto* body = walker->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(box->Size(), engine::Vector3(1, 2.2f, 1));
    // A height of 2.2 around a centre at 0.9 reaches from -0.2 to 2, so the box begins a little
    // below the ground.
    EXPECT_EQ(box->Center(), engine::Vector3(0, 0.9f, 0));
    // Null means that the grid has no cells for the object; a moving object is picked through its
    // collider instead.
    EXPECT_EQ(grid->CellsOf(walker), nullptr);
    // The size is spoiled first, so that the reset has something to restore.
    box->SetSize({});
    walker->ResetCollider();
    EXPECT_EQ(box->Size(), engine::Vector3(1, 2.2f, 1)) << "a reset makes the same collider";

    // A Ref turns null if the object is destroyed, so it can be asked after the entity has gone.
    // Here the figure stays and loses its collider and its MapObject.
    const engine::Ref<engine::Object> figure(&walker->Owner());
    mayor->Destroy(false, false);
    Frames(1);
    ASSERT_NE(figure.Get(), nullptr);
    EXPECT_EQ(figure->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(figure->GetComponent<MapObject>(), nullptr);
}

TEST_F(MapObjectTest, AClearingRegistryLeavesTheMapObjectAlone) {
    LoadFixtureScene();
    EntityBase* mayor = Own().GetEntity([](EntityBase* e) { return e->ID() == kFlipped; });
    Frames(2);
    engine::Object* view = mayor->ViewGameObject();
    ASSERT_NE(view, nullptr);
    engine::Ref<engine::Object> keep(view);
    // The first argument is true here and false in the test before. With true the view keeps both
    // the collider and the MapObject after the entity is destroyed.
    mayor->Destroy(true, false);
    Frames(1);
    ASSERT_NE(keep.Get(), nullptr);
    EXPECT_NE(keep->GetComponentInChildren<engine::BoxCollider>(true), nullptr);
    EXPECT_NE(keep->GetComponentInChildren<MapObject>(true), nullptr);
}

TEST_F(MapObjectTest, SettingsTellTheMapObjectBesideThemOrSaySoAndLeave) {
    engine::LogCapture log;
    engine::Object* lone = engine::Object::Create("lone");
    lone->AddComponent<MapObjectSettings>();
    engine::Object* held = engine::Object::Create("held");
    auto* object = held->AddComponent<MapObject>();
    // The value is set after the component has been added and still reaches the MapObject, because
    // the settings are handed over in a later frame. Afterwards the settings component removes
    // itself, whether it found a MapObject or not.
    held->AddComponent<MapObjectSettings>()->Draggable = false;
    Frames(2);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"MapObject not found. Too bad"}));
    EXPECT_FALSE(object->Draggable);
    EXPECT_EQ(lone->GetComponent<MapObjectSettings>(), nullptr);
    EXPECT_EQ(held->GetComponent<MapObjectSettings>(), nullptr);
}

TEST_F(MapObjectTest, WithoutDataTheObjectAnswersItsDefaultsAndIgnoresTaps) {
    LoadFixtureScene();
    auto* object = engine::Object::Create("bare")->AddComponent<MapObject>();
    EXPECT_EQ(object->ObjectType(), MapObject::Type::FreeWalker);
    EXPECT_EQ(object->AreaMethod(), MapObject::AreaType::NoCheck);
    EXPECT_FALSE(object->UseSafety());
    EXPECT_FALSE(object->Storeable());
    // Neither call may reach for the missing data; returning without a crash is the whole check.
    object->OnTap();
    object->OnSwipe();
    // The box gets 0.2 more height, all of it below: 3 becomes 3.2, and the centre at 1.4 makes it
    // reach from -0.2 to 3. Width and depth stay as given.
    EXPECT_EQ(object->BoundingBoxCeiledFor({1, 0, 1}, {2, 3, 4}).center, engine::Vector3(1, 1.4f, 1));
    EXPECT_EQ(object->BoundingBoxCeiledFor({1, 0, 1}, {2, 3, 4}).size, engine::Vector3(2, 3.2f, 4));
}

}  // namespace

namespace {

// Adds a drawable child to the fountain, so that the selection's fade and lift can be measured on
// a sprite.
class MapObjectSelectionTest : public MapObjectTest {
protected:
    // A shown fountain whose body carries a sprite child, as a drawn building does.
    MapObject* Drawn() {
        MapObject* fountain = Shown("fountain", {4.5f, 0, 4.5f});
        engine::Object* picture = engine::Object::Create("picture", &fountain->Owner());
        picture->GetTransform().SetLocalPosition({0, 0.5f, 0});
        picture->SetAsFirstSibling();  // the selection lifts the first child
        sprite = picture->AddComponent<engine::SpriteRenderer>();
        Frames(20);  // the appearance is over
        return fountain;
    }
    // Takes off the 0.5 at which Drawn places the picture, so an object at rest gives 0. It reads
    // the first child, the one that the selection moves.
    float Lift(MapObject* object) const { return object->Owner().Child(0)->GetTransform().LocalPosition().y - 0.5f; }

    engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(MapObjectSelectionTest, ASelectionFadesAndLiftsOverFramesAndGoingBackRestoresTheSortingAndPumpsOnce) {
    MapObject* fountain = Drawn();
    fountain->Select();
    EXPECT_TRUE(testsupport::TakePump(fountain)) << "a selection starts with a pump";
    EXPECT_EQ(sprite->SortingOrder(), 1);
    Frames(3);
    const float alpha = sprite->GetColor().a;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GT(alpha, 0.6f);
    // Fade and lift come from one value: the lift is 1 minus the square of alpha. At the end alpha
    // is 0.6, and 1 - 0.36 gives the 0.64 checked below.
    EXPECT_NEAR(Lift(fountain), 1 - alpha * alpha, 1e-4f);
    Frames(20);
    EXPECT_NEAR(sprite->GetColor().a, 0.6f, 1e-5f);
    EXPECT_NEAR(Lift(fountain), 0.64f, 1e-4f);
    EXPECT_FALSE(testsupport::TakePump(fountain)) << "arriving forwards does nothing";

    fountain->Deselect();
    // The raised sorting order has to last until the way back is finished, or the building would
    // drop behind its neighbours while still lifted.
    Frames(3);
    EXPECT_EQ(sprite->SortingOrder(), 1) << "still on its way back";
    Frames(8);
    EXPECT_NEAR(sprite->GetColor().a, 1.0f, 1e-5f);
    EXPECT_NEAR(Lift(fountain), 0.0f, 1e-4f);
    EXPECT_EQ(sprite->SortingOrder(), 0);
    EXPECT_TRUE(testsupport::TakePump(fountain));
    Frames(1);
    EXPECT_EQ(fountain->Owner().GetComponent<FloatLinearTweener>(), nullptr) << "the tween went";
}

TEST_F(MapObjectSelectionTest, ADeselectionBeforeTheEndRunsBackFromWhereItIsAndOtherOrdersAreLeftAlone) {
    MapObject* fountain = Drawn();
    // A selection raises the order from 0 to 1 and later takes it back. An order of 4 was set by
    // someone else and must come through both directions unchanged.
    sprite->SetSortingOrder(4);
    fountain->Select();
    // The result is dropped: the call uses up the pump of the selection, so that the later check
    // sees the one at rest.
    testsupport::TakePump(fountain);
    Frames(3);
    const float alpha = sprite->GetColor().a;
    fountain->Deselect();
    // One frame is enough to see alpha rise, because the tween turns round at its present value
    // instead of first running on to 0.6.
    Frames(1);
    EXPECT_GT(sprite->GetColor().a, alpha);
    Frames(6);
    EXPECT_NEAR(sprite->GetColor().a, 1.0f, 1e-5f);
    EXPECT_EQ(sprite->SortingOrder(), 4);
    EXPECT_TRUE(testsupport::TakePump(fountain)) << "back at rest it pumps";
    // Gives the finished tween time to go, so that the next selection begins with a new one.
    Frames(2);

    fountain->Select();
    fountain->SelectSkipToEnd();
    EXPECT_EQ(fountain->Owner().GetComponent<FloatLinearTweener>()->value, 0.6f);
    EXPECT_NEAR(sprite->GetColor().a, 1.0f, 1e-5f) << "skipping sets the value without applying it";
}

}  // namespace

namespace {

// A town leaving disables its objects from the first; those that stay keep the order they were enabled in, and one
// enabled again comes last.
TEST_F(MapObjectTest, TheEnabledListKeepsItsOrderWhateverLeaves) {
    std::vector<MapObject*> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(Shown("fountain", {4.5f + 3.0f * static_cast<float>(i), 0, 4.5f}));
    // The static list may also hold other objects of the town, so it is filtered to the six shown
    // here; their order in the list is kept.
    const auto ours = [&] {
        std::vector<MapObject*> listed;
        for (MapObject* object : MapObject::Objects())
            if (std::find(shown.begin(), shown.end(), object) != shown.end()) listed.push_back(object);
        return listed;
    };
    ASSERT_EQ(ours(), shown);
    shown[0]->Owner().SetActive(false);
    shown[2]->Owner().SetActive(false);
    EXPECT_EQ(ours(), (std::vector<MapObject*>{shown[1], shown[3], shown[4], shown[5]}));
    // An object that leaves must not leave a null entry behind.
    for (MapObject* object : MapObject::Objects())
        EXPECT_NE(object, nullptr);
    shown[0]->Owner().SetActive(true);
    shown[3]->Owner().SetActive(false);
    shown[4]->Owner().SetActive(false);
    shown[5]->Owner().SetActive(false);
    // Object 0 was shown first but stands behind object 1, because enabling it again put it at the
    // end. The removals after that did not disturb the order.
    EXPECT_EQ(ours(), (std::vector<MapObject*>{shown[1], shown[0]}));
}

}  // namespace
