/*
 * Registers the concrete task-quest part under its base, TaskManagerBasic.
 */
#include "scripting/Tasks.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(Tasks, TaskManagerBasic)
