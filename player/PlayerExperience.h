#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "foundation/Callback.h"

// The level table; an empty holder until the experience work fills it. So far only the interface's level-up
// signal is here, raised by the experience bar with the new level when its animation passes a level.
class PlayerExperience : public engine::Behaviour {
public:
    static inline Callback<void(int32_t)> LevelUpEvent;
};
