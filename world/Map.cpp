#include "world/Map.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(Map, engine::Behaviour)

namespace {

float SnapAxis(float position, float size) {
    const auto cells = static_cast<int64_t>(std::ceil(size));
    if (cells % 2 != 0) return std::floor(position) + 0.5f;
    return std::nearbyint(position);
}

}  // namespace

engine::Vector3 Map::SnapToNavGrid(engine::Vector3 position, engine::Vector3 size) {
    return {SnapAxis(position.x, size.x), 0.0f, SnapAxis(position.z, size.z)};
}
