/*
 * Sets the shared flag before raising the callback, so listeners already find Loaded true.
 */
#include "world/walkers/Helicopter.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsCallbacks.h"

REGISTER_CLASS(Helicopter, Vehicle)

void Helicopter::Awake() {
    Vehicle::Awake();
    Loaded = true;
    ExtensionsCallbacks::Execute(OnLoaded);
}
