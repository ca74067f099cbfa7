#include "scripting/TaskManagerBasic.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TaskManagerBasic, PlayerStoredOptional)
