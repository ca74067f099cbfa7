#pragma once

#include "foundation/Database.h"

class TaskData;

// The settings of a task-generator category folder (TaskDatabase::CategorySettings).
class TaskCategorySettings : public Database<>::Settings {};

// The task generators; their lists and formulas come with the task-quest work.
class TaskDatabase : public Database<TaskData, TaskCategorySettings> {
public:
    using CategorySettings = TaskCategorySettings;

    static TaskDatabase* Instance() { return GetInstance<TaskDatabase>(); }
};
