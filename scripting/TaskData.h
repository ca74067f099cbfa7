#pragma once

#include "foundation/DatabaseEntry.h"
#include "scripting/TaskDatabase.h"

// A task generator.
class TaskData : public DatabaseEntry<TaskDatabase, TaskCategorySettings> {};
