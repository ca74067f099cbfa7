#include "player/PlayerData.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlayerData, PlayerStored)
