/*
 * Builds its graph's lookup tables in Awake from the authored transitions.
 */
#include "world/walkers/UnitPathBehaviour.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UnitPathBehaviour, engine::Behaviour)

void UnitPathBehaviour::Awake() {
    Path.Init();
}
