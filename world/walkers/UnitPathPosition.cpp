/*
 * Converts points of an area's rectangle from its local frame to the world or to another object's
 * frame; GetRandomPoint draws the point and leaves the conversion to GetPoint.
 */
#include "world/walkers/UnitPathPosition.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/Random.h"

REGISTER_CLASS(UnitPathPosition, engine::Behaviour)

using engine::Vector3;

Vector3 UnitPathPosition::Center() const {
    return GetTransform().Position();
}

Vector3 UnitPathPosition::GetRandomPoint(bool local, const engine::Transform* target) const {
    const float a = engine::Random::Value();
    const float b = engine::Random::Value();
    // Subtracting 0.5 centres the range on the object: a = 0.75 with Size.x = 4 gives x = 1.
    return GetPoint({(a - 0.5f) * Size.x, 0.0f, (b - 0.5f) * Size.y}, local, target);
}

Vector3 UnitPathPosition::GetPoint(Vector3 point, bool local, const engine::Transform* target) const {
    if (local && !target) return point;
    const Vector3 world = GetTransform().TransformPoint(point);
    return local ? target->InverseTransformPoint(world) : world;
}
