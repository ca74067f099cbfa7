#include "scripting/TaskData.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TaskData, DatabaseEntry<>)
