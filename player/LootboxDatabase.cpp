#include "player/LootboxDatabase.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(LootboxDatabase, engine::DataObject)
