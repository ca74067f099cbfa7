#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "player/Item.h"

// An income farm. Until the farms arrive only its tier and the class-wide signal of a seed change are here.
class EntityFarm {
public:
    // One recipe of a farm's list ItemsProduced: the item it grows.
    struct Config {
        int32_t Production = -1;

        // None when the id names no definition.
        ItemData* ProductionItem() const { return Item::Get(Production); }

        static void Describe(engine::ClassBuilder<Config>& c) { c.Field("Production", &Config::Production); }
    };

    virtual ~EntityFarm() = default;

    // The player level the farm belongs to; a farm of a higher tier raises the level when it gets a seed.
    int32_t tier = 0;

    // Raised with the farm at the end of every seed change of any farm.
    static inline Callback<void(EntityFarm*)> OnGlobalRecipeSet;
};
