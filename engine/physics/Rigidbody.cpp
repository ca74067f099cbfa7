/*
 * Registers the settings-only 3D body with the class registry, as a Behaviour.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Rigidbody, Behaviour)

}  // namespace engine
