/*
 * Drives cars along small graphs of areas and checks where they go, when they are shown and how
 * their picture turns. Area, Graph, Car and Controller build the scene from the bottom up: a graph
 * joins areas, a car starts at one, and the controller takes the graph and the cars. The farm
 * count is the length of a static list and reaches the controller through events, so a test sets
 * it with Farms() and then raises SeedSet() or another event. Positions are compared in the world,
 * where local lengths count double.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Operations.h"
#include "engine/time/Random.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/UpgradeableData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "tests/support/FarmRulesReset.h"
#include "world/walkers/CarRevert.h"
#include "world/walkers/CarsAnimator.h"
#include "world/walkers/CarsController.h"
#include "world/walkers/UnitPathBehaviour.h"
#include "world/walkers/UnitPathPosition.h"

using engine::Object;
using engine::Vector3;
using Ctrl = engine::AnimatorController;

namespace {

// The states "edet_vl" and "edet_vp" are the ones a car's driving direction selects. All three
// loop and last a second, and Prepare() comes last, when the layer is in place.
Ctrl* CarMachine() {
    auto* c = engine::DataObject::Create<Ctrl>("car");
    Ctrl::Layer layer;
    layer.name = "Base";
    layer.defaultState = "Move";
    for (const char* name : {"Move", "edet_vl", "edet_vp"}) {
        Ctrl::State state;
        state.name = name;
        state.length = 1.0f;
        state.loop = true;
        layer.states.push_back(state);
    }
    c->layers.push_back(std::move(layer));
    c->Prepare();
    return c;
}

// A traffic controller with its graph and its cars, all under one object that stands away from the origin,
// turned and scaled, with frames of a tenth of a second and a random source that always takes the first way on.
class CarsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    // The farm rules are static and outlive a test, so they are reset here and again in the
    // destructor. The town's place, turn and scale make local and world positions differ, so that
    // mixing them up fails a check.
    CarsTest() {
        ResetFarmRulesValues();
        town = Object::Create("Traffic");
        town->GetTransform().SetPosition({30, 0, -20});
        town->GetTransform().SetEulerAngles({0, 30, 0});
        town->GetTransform().SetLocalScale({2, 2, 2});
    }
    ~CarsTest() override {
        runtime.UnloadScene();
        ResetFarmRulesValues();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(kFrame);
    }

    UnitPathPosition* Area(Vector3 local, const std::string& name) {
        Object* object = Object::Create(name, town);
        object->GetTransform().SetLocalPosition(local);
        return object->AddComponent<UnitPathPosition>();
    }
    UnitPathBehaviour* Graph(std::vector<Transition> transitions) {
        Object* object = Object::Create("Road", town);
        auto* graph = object->AddComponent<UnitPathBehaviour>();
        graph->Path.WalkPath = std::move(transitions);
        graph->Path.Init();
        return graph;
    }
    CarsAnimator* Car(UnitPathPosition* start, const std::string& name) {
        Object* object = Object::Create(name, town);
        object->SetActive(false);
        Object* look = Object::Create("look", object);
        auto* animator = look->AddComponent<engine::Animator>();
        animator->SetController(machine);
        auto* car = object->AddComponent<CarsAnimator>();
        car->animator = animator;
        car->firstPoint = start;
        return car;
    }
    CarsController* Controller(UnitPathBehaviour* graph, std::vector<CarsAnimator*> cars, float speed) {
        Object* object = Object::Create("Cars", town);
        // The controller is switched on last: its graph, speed and cars are set first, and each
        // car, inactive since Car(), knows its controller before it is switched on.
        object->SetActive(false);
        auto* controller = object->AddComponent<CarsController>();
        controller->Path = graph;
        controller->speed = speed;
        for (CarsAnimator* car : cars) {
            car->Owner = controller;
            controller->Animators.emplace_back(car);
            // CarsAnimator has a field named Owner that hides the base method, so the call has to
            // name engine::Behaviour.
            car->engine::Behaviour::Owner().SetActive(true);
        }
        object->SetActive(true);
        return controller;
    }
    // Reads the child object that carries the picture, not the car's own object, so an active car
    // can still count as hidden.
    static bool Visible(const CarsAnimator& car) { return car.animator->Owner().ActiveSelf(); }
    static Vector3 At(const CarsAnimator& car) { return car.GetTransform().Position(); }
    static void Farms(size_t count) {
        // This sets the length of the list and raises no event, so a controller is told of the
        // change only by the event a test raises next.
        auto& list = EntityFarmSettings::UpgradeablesList;
        while (list.size() > count)
            list.pop_back();
        while (list.size() < count)
            list.push_back(std::make_unique<UpgradeableData>(nullptr));
    }
    static void SeedSet() { ExtensionsCallbacks::Execute(EntityFarm::OnGlobalRecipeSet, nullptr); }

    // Members are built in the order they stand in: random exists before the scope that refers to
    // it, and the runtime before CarMachine() creates its data object. The runtime is destroyed
    // last.
    engine::Runtime runtime;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    engine::LogCapture log;
    Ctrl* machine = CarMachine();
    Object* town = nullptr;
};

TEST_F(CarsTest, UnderAControllerAwayFromTheOriginTheCarsReachTheAreaCentresInTheWorld) {
    UnitPathPosition* a = Area({0, 0, 0}, "A");
    UnitPathPosition* b = Area({3, 0, 0}, "B");
    UnitPathPosition* c = Area({3, 0, 3}, "C");
    UnitPathBehaviour* graph =
        Graph({{TransitionType::OneWay, a, b}, {TransitionType::OneWay, b, c}, {TransitionType::OneWay, c, a}});
    CarsAnimator* car = Car(a, "car");
    CarsController* controller = Controller(graph, {car}, 2.0f);
    controller->Show_1 = 1;
    EXPECT_FALSE(Visible(*car));
    Farms(1);
    SeedSet();
    ASSERT_TRUE(Visible(*car));
    ASSERT_TRUE(car->IsMoving);

    std::vector<const UnitPathPosition*> reached;
    // The town is about 36 from the origin and its farthest area about 8.5 from the town, so the
    // car stays beyond 27. Local places taken for world ones would lie within 5.
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        for (const UnitPathPosition* area : {a, b, c}) {
            // An area is noted only when it differs from the last one, so a car seen there for
            // several frames counts once.
            if (Vector3::Distance(At(*car), area->Center()) < 1e-3f && (reached.empty() || reached.back() != area))
                reached.push_back(area);
        }
        // A car never leaves the triangle of its areas, which stands well away from the origin.
        ASSERT_GT(Vector3::Distance(At(*car), Vector3::Zero()), 20.0f) << frame;
    }
    // The car leaves A in the first frame. The round is 20.5 long in the world: at 2 a second 300 frames drive it
    // twice and more.
    ASSERT_GE(reached.size(), 7u);
    // Seven arrivals are two full rounds and the start of a third, beginning with B because A is
    // left before the first look.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(reached[i], (std::vector<const UnitPathPosition*>{b, c, a})[i % 3]) << i;
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CarsTest, TwoCarsStuckHeadOnGiveUpAfterASecondAndGoOnFromTheNearestAreas) {
    UnitPathPosition* a = Area({0, 0, 0}, "A");
    UnitPathPosition* b = Area({1, 0, 0}, "B");
    UnitPathPosition* c = Area({0, 0, 1.5f}, "C");
    UnitPathPosition* d = Area({1, 0, 1.5f}, "D");
    // Along A-B a car does not turn straight back: having given up on B from A, it takes A's other way.
    UnitPathBehaviour* graph =
        Graph({{TransitionType::MoveAlong, a, b}, {TransitionType::Normal, a, c}, {TransitionType::Normal, b, d}});
    CarsAnimator* first = Car(a, "first");
    CarsAnimator* second = Car(b, "second");
    // Half a unit in the parent's frame is one in the world's, as the controller is scaled twice.
    first->size = second->size = 1.0f;
    // The 2 world units between A and B shrink by 0.6 a second, so the cars are 1 apart after
    // about 17 frames.
    CarsController* controller = Controller(graph, {first, second}, 0.3f);
    controller->Show_1 = 1;
    controller->Show_2 = 2;
    Farms(2);
    SeedSet();
    ASSERT_TRUE(first->IsMoving && second->IsMoving);

    int contact = -1;
    int gaveUp = -1;
    for (int frame = 0; frame < 200 && gaveUp < 0; ++frame) {
        Frames(1);
        const float apart = Vector3::Distance(At(*first), At(*second));
        if (contact < 0 && apart < 1.0f) contact = frame;
        if (contact >= 0 && !first->IsMoving) gaveUp = frame;
    }
    ASSERT_GE(contact, 0);
    ASSERT_GE(gaveUp, 0);
    // Blocked from the first frame they touch until a second of it has gathered.
    EXPECT_GE(gaveUp - contact, 9);
    EXPECT_LE(gaveUp - contact, 13);
    // Both stopped short of the other's area.
    EXPECT_GT(Vector3::Distance(At(*first), b->Center()), 0.5f);
    EXPECT_GT(Vector3::Distance(At(*second), a->Center()), 0.5f);

    bool firstAtC = false;
    bool secondAtD = false;
    for (int frame = 0; frame < 200 && !(firstAtC && secondAtD); ++frame) {
        Frames(1);
        // Each arrival is kept once seen, as the two cars need not stand at C and D in the same
        // frame.
        firstAtC = firstAtC || Vector3::Distance(At(*first), c->Center()) < 1e-3f;
        secondAtD = secondAtD || Vector3::Distance(At(*second), d->Center()) < 1e-3f;
    }
    EXPECT_TRUE(firstAtC);
    EXPECT_TRUE(secondAtD);
}

TEST_F(CarsTest, TheCountsFollowTheFarmsAndTheCarsKeepAwayFromTheBoilerAndTheHarvest) {
    UnitPathPosition* a = Area({0, 0, 0}, "A");
    UnitPathPosition* b = Area({4, 0, 0}, "B");
    UnitPathBehaviour* graph = Graph({{TransitionType::Normal, a, b}});
    CarsAnimator* first = Car(a, "first");
    CarsAnimator* second = Car(b, "second");
    CarsController* controller = Controller(graph, {first, second}, 1.0f);

    struct Step {
        size_t farms;
        int wanted;
        bool firstShown;
        bool secondShown;
    };
    // Two farms: none; three or four: one; five and more: two. A drop to one car leaves the second driving.
    for (const Step& s :
         {Step{2, 0, false, false}, Step{3, 1, true, false}, Step{4, 1, true, false}, Step{5, 2, true, true},
          Step{6, 2, true, true}, Step{4, 1, true, true}, Step{0, 0, false, false}}) {
        // The steps run on from one another, so their order matters: four farms show one car on
        // the way up from three, but both on the way down from six, where the counts fall to 1 and
        // the second keeps driving.
        Farms(s.farms);
        SeedSet();
        Frames(3);
        EXPECT_EQ(controller->carsCount, s.wanted) << s.farms;
        EXPECT_EQ(controller->activeCarsCount, s.wanted) << s.farms;
        EXPECT_EQ(Visible(*first), s.firstShown) << s.farms;
        EXPECT_EQ(Visible(*second), s.secondShown) << s.farms;
        EXPECT_EQ(second->IsMoving, s.secondShown) << s.farms;
    }

    // The boiler with one car in use hides both; after it the first one starts again at its area.
    Farms(3);
    SeedSet();
    Frames(10);
    // The car must have left A, or finding it there after the boiler would prove nothing.
    ASSERT_GT(Vector3::Distance(At(*first), a->Center()), 0.5f);
    ExtensionsCallbacks::Execute(UIBoilerOverlay::OnBoilerStart, true);
    EXPECT_FALSE(Visible(*first) || Visible(*second));
    EXPECT_FALSE(first->IsMoving);
    ExtensionsCallbacks::Execute(UIBoilerOverlay::OnBoilerStart, false);
    EXPECT_TRUE(Visible(*first));
    EXPECT_FALSE(Visible(*second));
    EXPECT_LT(Vector3::Distance(At(*first), a->Center()), 1e-3f);

    // The harvest hides them all; the reward counts again and brings them back at their areas.
    Farms(5);
    ExtensionsCallbacks::Execute(EntityMarket::OnHarvestModeStarted);
    EXPECT_EQ(controller->activeCarsCount, 0);
    EXPECT_FALSE(Visible(*first) || Visible(*second));
    Frames(5);
    // No SeedSet() followed Farms(5), so a count of two shows that the reward reads the list
    // afresh.
    ExtensionsCallbacks::Execute(EntityMarket::OnShowReward);
    EXPECT_EQ(controller->activeCarsCount, 2);
    EXPECT_TRUE(Visible(*first) && Visible(*second));
    EXPECT_LT(Vector3::Distance(At(*first), a->Center()), 1e-3f);
    EXPECT_LT(Vector3::Distance(At(*second), b->Center()), 1e-3f);

    // A controller that is gone hears nothing more.
    engine::DestroyNow(&controller->Owner());
    // The start event hid the cars above. They stand under the town, beside the controller, so
    // they outlive it and can still be looked at.
    ExtensionsCallbacks::Execute(UIBoilerOverlay::OnBoilerStart, true);
    EXPECT_TRUE(Visible(*first));
}

TEST_F(CarsTest, TheDrivingStateAndTheMirrorFollowTheDirectionOnScreen) {
    UnitPathPosition* a = Area({0, 0, 0}, "A");
    CarsAnimator* car = Car(a, "car");
    car->engine::Behaviour::Owner().SetActive(true);
    // No controller is involved here, so the test gives the car its two axes itself.
    car->rightVector3 = Vector3::Right();
    car->forwardVector3 = Vector3::Forward();
    struct Case {
        Vector3 direction;
        bool mirrored;
        const char* state;
    };
    // The sign of z picks the state: "edet_vl" below zero, "edet_vp" above it. The picture is
    // mirrored when x and z differ in sign, so (1, 0, -1) is mirrored and (-1, 0, -1) is not.
    for (const Case& c : {Case{{1, 0, -1}, true, "edet_vl"}, Case{{-1, 0, -1}, false, "edet_vl"},
                          Case{{1, 0, 1}, false, "edet_vp"}, Case{{-1, 0, 1}, true, "edet_vp"}}) {
        car->animator->Owner().SetActive(true);
        car->CheckAnimDirection(c.direction, Vector3::Zero());
        Frames(1);
        EXPECT_EQ(car->reverted, c.mirrored) << c.state;
        EXPECT_EQ(car->GetTransform().LocalScale().x < 0.0f, c.mirrored) << c.state;
        EXPECT_TRUE(car->animator->CurrentState(0).IsName(c.state)) << c.state;
    }
}

TEST_F(CarsTest, ACarWithoutAWayOnStopsWhereItArrivedStillInSight) {
    UnitPathPosition* a = Area({0, 0, 0}, "A");
    UnitPathPosition* b = Area({2, 0, 0}, "B");
    UnitPathBehaviour* graph = Graph({{TransitionType::OneWay, a, b}});
    CarsAnimator* car = Car(a, "car");
    CarsController* controller = Controller(graph, {car}, 2.0f);
    // With 0 the car is shown without a call to Farms(). It drives 4 world units at 2 a second,
    // about 20 frames, so 30 leave time to arrive and stop.
    controller->Show_1 = 0;
    SeedSet();
    Frames(30);
    EXPECT_TRUE(Visible(*car));
    EXPECT_FALSE(car->IsMoving);
    EXPECT_LT(Vector3::Distance(At(*car), b->Center()), 1e-3f);
}

TEST_F(CarsTest, ACarWithoutAnAnimatorIsNeverShown) {
    Object* object = Object::Create("bare", town);
    auto* car = object->AddComponent<CarsAnimator>();
    // Show() returns with the car untouched: it does not start moving and its transform is not
    // stored.
    car->Show();
    EXPECT_FALSE(car->IsMoving);
    EXPECT_EQ(car->myTransform.Get(), nullptr);
}

TEST_F(CarsTest, TheCarsAnimationEventsMirrorAndStraightenItsPicture) {
    Object* picture = Object::Create("picture", town);
    Object* object = Object::Create("car", town);
    auto* revert = object->AddComponent<CarRevert>();
    revert->target = picture;
    // The methods are called by their names as text, the way animation events call them, so the
    // names themselves are part of what is tested.
    EXPECT_TRUE(engine::Operations::Call(*revert, "Revert"));
    EXPECT_EQ(picture->GetTransform().LocalScale(), Vector3(-1, 1, 1));
    EXPECT_TRUE(engine::Operations::Call(*revert, "Direct"));
    EXPECT_EQ(picture->GetTransform().LocalScale(), Vector3::One());
}

}  // namespace
