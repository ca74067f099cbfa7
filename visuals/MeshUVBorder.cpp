/*
 * Registers the behaviour whose two values are described in the header.
 */
#include "visuals/MeshUVBorder.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(MeshUVBorder, engine::Behaviour)
