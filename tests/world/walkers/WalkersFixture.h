#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/time/Random.h"
#include "tests/support/EffectSpawns.h"
#include "world/walkers/TownUnit.h"
#include "world/walkers/Unit.h"
#include "world/walkers/UnitAppearance2D.h"
#include "world/walkers/UnitPath.h"
#include "world/walkers/UnitPathBehaviour.h"
#include "world/walkers/UnitPathPosition.h"

namespace walkertest {

// What the shown scene holds, leaving out the templates' own inactive objects.
template <class T>
std::vector<T*> AllOf(engine::Runtime& runtime) {
    std::vector<T*> all;
    for (engine::Object* root : runtime.Roots())
        root->GetComponentsInChildren(all, false);
    return all;
}

// A flat look that notes what its unit told it.
class ProbeLook : public UnitAppearance2D {
public:
    int moves = 0;
    int stops = 0;
    std::vector<float> speeds;
    std::vector<int32_t> states;
    std::vector<engine::Vector3> targets;

    void OnMove(engine::Vector3 position, float speed) override {
        ++moves;
        speeds.push_back(speed);
        targets.push_back(position);
        UnitAppearance2D::OnMove(position, speed);
    }
    void OnStop() override {
        ++stops;
        UnitAppearance2D::OnStop();
    }
    void TriggerState(int32_t hash) override {
        states.push_back(hash);
        UnitAppearance2D::TriggerState(hash);
    }
    using UnitAppearance2D::TriggerState;
};

// What a unit reported: its starts, its stops and the destinations of its steps.
struct Heard {
    int stops = 0;
    std::vector<engine::Vector3> moves;
};

// A runtime of its own with 0.1 s frames, a seeded random source and captured log lines.
class WalkersFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;
    // The named effects played during the test.
    testsupport::EffectSpawns effects;

    WalkersFixture() { TownUnit::Units.clear(); }
    ~WalkersFixture() override {
        runtime.UnloadScene();
        TownUnit::Units.clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // A unit of the kind on a new object at the position, under the parent, with a probing look of its own.
    template <class T = Unit>
    T* MakeUnit(engine::Vector3 at = {}, engine::Object* parent = nullptr, std::string name = "Walker") {
        engine::Object* object = engine::Object::Create(std::move(name), parent);
        object->GetTransform().SetPosition(at);
        T* unit = object->AddComponent<T>();
        unit->appearance = object->AddComponent<ProbeLook>();
        return unit;
    }
    static ProbeLook& Look(Unit& unit) { return *static_cast<ProbeLook*>(unit.appearance.Get()); }

    static void Listen(Unit& unit, Heard& heard) {
        unit.OnStop.Subscribe([&heard](Unit*) { ++heard.stops; });
        unit.OnMove.Subscribe([&heard](Unit*, engine::Vector3 to) { heard.moves.push_back(to); });
    }

    static UnitPathPosition* Area(engine::Vector3 at, engine::Vector2 size = {1.0f, 1.0f},
                                  engine::Object* parent = nullptr, std::string name = "Area") {
        engine::Object* object = engine::Object::Create(std::move(name), parent);
        object->GetTransform().SetLocalPosition(at);
        auto* area = object->AddComponent<UnitPathPosition>();
        area->Size = size;
        return area;
    }
    // A graph holder over the transitions, built at once.
    static UnitPathBehaviour* Graph(std::vector<Transition> transitions, engine::Object* parent = nullptr) {
        engine::Object* object = engine::Object::Create("Graph", parent);
        auto* holder = object->AddComponent<UnitPathBehaviour>();
        holder->Path.WalkPath = std::move(transitions);
        holder->Path.Init();
        return holder;
    }

    static float Flat(engine::Vector3 a, engine::Vector3 b) {
        const float dx = a.x - b.x;
        const float dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    }

    // Shipped effects are loaded by name from the content, wherever the test runs from.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::Runtime runtime;
    engine::SeededRandom seeded{38};
    engine::RandomScope randomScope{seeded};
    engine::LogCapture log;
};

}  // namespace walkertest
