#pragma once

#include <cstdint>

#include "foundation/Callback.h"

// An income farm. Until the farms arrive only its tier and the class-wide signal of a seed change are here.
class EntityFarm {
public:
    virtual ~EntityFarm() = default;

    // The player level the farm belongs to; a farm of a higher tier raises the level when it gets a seed.
    int32_t tier = 0;

    // Raised with the farm at the end of every seed change of any farm.
    static inline Callback<void(EntityFarm*)> OnGlobalRecipeSet;
};
