#include "world/MapObject.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(MapObject, engine::Behaviour)
