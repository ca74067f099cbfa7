#include "world/GameCamera.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(GameCamera, engine::Behaviour)
