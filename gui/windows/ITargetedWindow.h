#pragma once

#include <span>

#include "engine/core/Ref.h"

class EntityBase;

// A window that works on some of the town's entities (a building's production, say): markers inside it ask it
// which ones it targets now.
class ITargetedWindow {
public:
    virtual ~ITargetedWindow() = default;
    // Empty when the window targets nothing now.
    virtual std::span<const engine::Ref<EntityBase>> GetTargets() const = 0;
};
