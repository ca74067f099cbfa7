#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class MapObject;

// One node of the map's walking grid. Its flag word packs, from the lowest bit: walkable (bit 0), the area index
// (bits 1 to 17), the tag (bits 19 to 23) and the graph index (bits 24 to 31).
class GraphNode {
public:
    static constexpr uint32_t FlagsWalkableOffset = 0;
    static constexpr uint32_t FlagsWalkableMask = 1;
    static constexpr uint32_t FlagsAreaOffset = 1;
    static constexpr uint32_t FlagsAreaMask = 262142;
    static constexpr uint32_t MaxAreaIndex = 131071;
    static constexpr uint32_t FlagsTagOffset = 19;
    static constexpr uint32_t FlagsTagMask = 16252928;
    static constexpr uint32_t FlagsGraphOffset = 24;
    static constexpr uint32_t FlagsGraphMask = 4278190080u;
    static constexpr uint32_t MaxGraphIndex = 255;
    static constexpr uint32_t MaxTag = FlagsTagMask >> FlagsTagOffset;

    int32_t nodeIndex = 0;
    uint32_t flags = 0;
    // What stands on the node.
    engine::Ref<MapObject> mapObject;
    // -1 marks a node outside every area.
    int32_t area = 0;
    std::vector<engine::Ref<MapObject>> SafetyZones;
    uint32_t penalty = 0;
    // In the world.
    engine::Vector3 position;

    bool Walkable() const { return ((flags & FlagsWalkableMask) >> FlagsWalkableOffset) != 0; }
    uint32_t Tag() const { return (flags & FlagsTagMask) >> FlagsTagOffset; }
    // A tag takes five bits: a larger one would spill into the graph index, so it is an error line and the node
    // keeps its tag.
    void SetTag(uint32_t tag);
};
