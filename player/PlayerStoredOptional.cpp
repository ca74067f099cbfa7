/*
 * Registers the optional kind of stored part under PlayerStored.
 */
#include "player/PlayerStoredOptional.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlayerStoredOptional, PlayerStored)
