/*
 * Turns a request to stroll around a point into a yard walk: Move asks for the parents' path graph
 * first, then for the walk target's graph or, failing that, its box.
 */
#include "world/walkers/YardUnit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "world/MapObject.h"
#include "world/walkers/UnitPathBehaviour.h"

REGISTER_CLASS(YardUnit, Unit)

void YardUnit::MoveAroundGlobal(engine::Vector3 /*centre*/, engine::Vector2 /*area*/) {
    Move();
}

void YardUnit::Move() {
    // Looked up again on later walks only while none has been found.
    if (!pathHolder) pathHolder = Owner().GetComponentInParent<UnitPathBehaviour>(true);
    if (UnitPathBehaviour* holder = pathHolder.Get()) MoveAround(&holder->Path, nullptr);
    engine::Object* target = AutomaticWalkTarget.Get();
    if (!target) return;
    view = Owner().GetComponentInParent<MapObject>(true);
    // The target's own graph replaces the yard's.
    if (auto* graph = target->GetComponent<UnitPathBehaviour>()) {
        MoveAround(&graph->Path, nullptr);
        return;
    }
    MapObject* building = target->GetComponent<MapObject>();
    // A MapObject without a collider ends the walk choice here; its own BoxCollider component is
    // not tried.
    engine::BoxCollider* box = building ? building->Collider() : target->GetComponent<engine::BoxCollider>();
    if (!box) return;
    // The box's offset counts as it stands, without the object's turn or scale.
    const engine::Vector3 centre = box->GetTransform().Position() + box->Center();
    // The qualified call skips this class's override, which would call Move again without end.
    // Height is dropped: a 4 by 3 by 6 box gives a 4 by 6 area.
    Unit::MoveAroundGlobal(centre, engine::Vector2(box->Size().x, box->Size().z));
}
