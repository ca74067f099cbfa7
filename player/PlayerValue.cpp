#include "player/PlayerValue.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlayerValue, PlayerStored)
