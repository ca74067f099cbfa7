#pragma once

#include <string>

#include "engine/core/Vector3.h"

class EntityBase;

// Plays a named effect where a collectible or a building is.
class ClickerObjectBase {
public:
    static void PlayPuff(engine::Vector3 position, const std::string& effect);
    // At the entity's view, raised by half the height of its map footprint; at the view without map data.
    static void PlayPuff(EntityBase* entity, const std::string& effect);
};
