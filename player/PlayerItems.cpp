#include "player/PlayerItems.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlayerItems, PlayerStored)
