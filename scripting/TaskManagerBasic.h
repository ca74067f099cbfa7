#pragma once

#include "player/KeepsJson.h"
#include "player/PlayerStoredOptional.h"

// The task quests of a player. A profile may lack them, so they are not forced onto it. Until the task
// generator arrives it keeps its saved JSON as it was read. Only its kinds (Tasks) are stored parts.
class TaskManagerBasic : public KeepsJson<PlayerStoredOptional> {
public:
    static void Describe(engine::ClassBuilder<TaskManagerBasic>& c) { c.Abstract(); }
};
