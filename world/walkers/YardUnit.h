#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/walkers/Unit.h"

class MapObject;
class UnitPathBehaviour;

// An animal or figure that lives in a building's yard. Asked to stroll anywhere, it walks its yard: the graph
// among its parents, or the graph or box of its walk target.
class YardUnit : public Unit {
public:
    // Whose graph or box the unit walks in, when set.
    engine::Ref<engine::Object> AutomaticWalkTarget;
    // The building the unit lives in, noted when it follows a walk target.
    engine::Ref<MapObject> view;
    // The graph holder among the unit's parents (its own object first), found on the first walk.
    engine::Ref<UnitPathBehaviour> pathHolder;

    YardUnit() = default;
    YardUnit(const YardUnit& other) : Unit(other), AutomaticWalkTarget(other.AutomaticWalkTarget) {}

    using Unit::Move;
    // Chooses and starts the yard walk.
    void Move();
    // The centre and the area have no say: the yard decides.
    void MoveAroundGlobal(engine::Vector3 centre, engine::Vector2 area) override;
    float GetHalfSize() const override { return 0.25f; }
    float GetSpeed() const override { return speed; }
    const UnitList* GetOthers() const override { return nullptr; }

    static void Describe(engine::ClassBuilder<YardUnit>& c) {
        c.Field("AutomaticWalkTarget", &YardUnit::AutomaticWalkTarget);
    }
};
