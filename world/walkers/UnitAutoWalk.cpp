/*
 * At scene start sends the unit on the same object either over a named graph or strolling around
 * its present position.
 */
#include "world/walkers/UnitAutoWalk.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "world/walkers/Unit.h"
#include "world/walkers/UnitPathBehaviour.h"

REGISTER_CLASS(UnitAutoWalk, engine::Behaviour)

void UnitAutoWalk::Start() {
    Unit* unit = GetComponent<Unit>();
    if (!unit) {
        engine::Log::Warning("no unit to send walking", this);
        return;
    }
    if (UnitPathBehaviour* graph = Path.Get()) {
        // Passes the address of the behaviour's own graph, not a copy.
        unit->MoveAround(&graph->Path, nullptr);
    } else {
        unit->MoveAroundGlobal(unit->Body().Position(), engine::Vector2(1.0f, 1.0f));
    }
}
