#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// The kinds of source an item can come from, for Extensions: the hint table marks each pointer with them.
class ExtensionsProducers {
public:
    enum class ProducerType : int32_t {
        Entity = 1,
        Clicker = 2,
        SpawnZone = 4,
        NPC = 8,
        CristmasTree = 16,
        Achievement = 32,
        Clearable = 64,
        // Every kind but Clearable.
        Everything = 63,
        // The sources that appear by chance.
        RandomSources = 20,
    };
};

ENUM_FLAG_NAMES(ExtensionsProducers::ProducerType, Entity, Clicker, SpawnZone, NPC, CristmasTree, Achievement,
                Clearable, Everything, RandomSources)

constexpr ExtensionsProducers::ProducerType operator|(ExtensionsProducers::ProducerType a,
                                                      ExtensionsProducers::ProducerType b) {
    return static_cast<ExtensionsProducers::ProducerType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ExtensionsProducers::ProducerType operator&(ExtensionsProducers::ProducerType a,
                                                      ExtensionsProducers::ProducerType b) {
    return static_cast<ExtensionsProducers::ProducerType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
