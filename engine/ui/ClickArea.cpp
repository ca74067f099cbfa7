/*
 * Registers ClickArea with the class registry, naming Graphic as its base.
 */
#include "engine/ui/ClickArea.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(ClickArea, Graphic)

}  // namespace engine
