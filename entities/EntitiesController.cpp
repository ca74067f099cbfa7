#include "entities/EntitiesController.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(EntitiesController, PlayerStored)
