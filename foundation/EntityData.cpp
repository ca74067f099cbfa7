#include "foundation/EntityData.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(EntityData, DatabaseEntry<>)
