#include "player/PlayerExperience.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlayerExperience, engine::Behaviour)
