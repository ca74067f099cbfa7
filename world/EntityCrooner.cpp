#include "world/EntityCrooner.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(EntityCrooner, EntityBase)
