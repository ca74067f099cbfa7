/*
 * Forwards each tap to the handlers held in this object's own callback.
 */
#include "world/input/OnTapListener.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsCallbacks.h"

REGISTER_CLASS(OnTapListener, engine::Behaviour)

void OnTapListener::OnTap() {
    ExtensionsCallbacks::Execute(onTap);
}
