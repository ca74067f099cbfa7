#pragma once

#include "engine/core/Vector3.h"

namespace engine {
class Behaviour;
class Object;
class Transform;
}  // namespace engine

// What the pick grid knows of an object on the map.
class IMapObject {
public:
    virtual ~IMapObject() = default;

    // The behaviour that stands for the object: the grid holds it weakly, so a destroyed object reads as gone.
    virtual engine::Behaviour& MapBehaviour() = 0;
    virtual engine::Object& MapGameObject() = 0;
    virtual engine::Transform& MapTransform() = 0;
    // Footprint width (x), height (y) and depth (z) in cells, not rounded.
    virtual engine::Vector3 Size() const = 0;
    virtual bool IsClickable() const = 0;
    // Moving objects stay out of the grid; their colliders pick them.
    virtual bool IsDynamic() const = 0;
};
