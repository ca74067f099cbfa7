#pragma once

#include "scripting/TaskManagerBasic.h"

// The own task quests: not forced, but every player's wake makes them for its `Tasks` shortcut.
class Tasks : public TaskManagerBasic {
public:
    static constexpr const char* NameShort = "cq";
    static constexpr const char* NameFull = "Tasks";
    static void Describe(engine::ClassBuilder<Tasks>& c) { DescribeNames(c); }
};
