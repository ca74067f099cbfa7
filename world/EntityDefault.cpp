/*
 * Registers EntityDefault with the class registry as a kind of EntityBase.
 */
#include "world/EntityDefault.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(EntityDefault, EntityBase)
