/*
 * Writes a walking node's tag into its packed flag word, leaving the other bits unchanged.
 */
#include "world/road/GraphNode.h"

#include <string>

#include "engine/log/Log.h"

void GraphNode::SetTag(uint32_t tag) {
    if (tag > MaxTag) {
        engine::Log::Error("A walking node's tag is 0 to 31; " + std::to_string(tag) + " is refused");
        return;
    }
    flags = (flags & ~FlagsTagMask) | (tag << FlagsTagOffset);
}
