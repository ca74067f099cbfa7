#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CBQuestManager;

// The player. So far its level and the shortcut to its quest state, which item rules read.
class Player : public engine::Behaviour {
public:
    int32_t _level = 1;
    engine::Ref<CBQuestManager> Quests;

    int32_t level() const { return _level; }
    void level(int32_t value) { _level = value; }
};
