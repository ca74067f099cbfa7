#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Object;
}

// A route made ready for driving: the spline's control points (the real points with a mirrored point before the
// first and after the last, which only shape the ends), a rotation for every control point, and the length
// between the real points.
class PathData {
public:
    std::vector<engine::Vector3> Path;
    std::vector<engine::Quaternion> Rotation;
    float Length = 0.0f;

    PathData() = default;
    // From the nodes' world positions and rotations; a node that is gone stands at the origin, unturned.
    explicit PathData(std::span<const engine::Ref<engine::Object>> nodes);
    // From plain points, unturned; with `spline` the points get mirrored ends and the length leaves them out.
    PathData(std::vector<engine::Vector3> points, bool spline);

    // The point at t (0 the first real point, 1 the last) of the uniform Catmull-Rom spline over Path. A path
    // too short for a spline stands at its middle point; an empty one gives none.
    std::optional<engine::Vector3> GetAtPos(float t) const;
    // Turns every rotation about the vertical axis by the degrees.
    void Rotate(float angle);

private:
    // The distances between consecutive points from `first` up to `last`.
    float SegmentsLength(size_t first, size_t last) const;
};
