/*
 * Registers the task database and its category settings with their bases.
 */
#include "scripting/TaskDatabase.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/TaskData.h"

REGISTER_CLASS(TaskDatabase, Database<>)
REGISTER_CLASS(TaskDatabase::CategorySettings, Database<>::Settings)
