#pragma once

#include <cstdint>

#include "player/KeepsJson.h"
#include "player/PlayerItems.h"
#include "player/PlayerStoredOptional.h"

// The task quests of a player. A profile may lack them, so they are not forced onto it. Until the task
// generator arrives it keeps its saved JSON as it was read and requests no items. Only its kinds (Tasks) are
// stored parts.
class TaskManagerBasic : public KeepsJson<PlayerStoredOptional>, public PlayerItems::IItemRequester {
public:
    double GetItemRequested(int32_t /*id*/) override { return 0.0; }
    static void Describe(engine::ClassBuilder<TaskManagerBasic>& c) { c.Abstract(); }
};
