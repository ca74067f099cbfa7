/*
 * Prepares a route for driving from scene nodes or from plain points. Both constructors fill Path
 * first, then size Rotation to match it and measure Length, so the three belong together. GetAtPos
 * then reads the curve from Path, and Rotate turns the stored rotations without touching the
 * points.
 */
#include "world/walkers/PathData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/CatmullRom.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "world/walkers/Vehicle.h"

using engine::Quaternion;
using engine::Vector3;

PathData::PathData(std::span<const engine::Ref<engine::Object>> nodes) {
    const size_t n = nodes.size();
    std::vector<Vector3> positions(n);
    std::vector<Quaternion> turns(n, Quaternion::Identity());
    for (size_t i = 0; i < n; ++i) {
        if (const engine::Object* node = nodes[i].Get()) {
            positions[i] = node->GetTransform().Position();
            turns[i] = node->GetTransform().Rotation();
        }
    }
    engine::CatmullRom::ControlPoints(positions, Path);
    const size_t count = Path.size();
    Rotation.resize(count, Quaternion::Identity());
    // Each control point takes the rotation of the node stretch its share of the route falls into.
    for (size_t i = 0; i < count && n > 0; ++i) {
        // With 3 nodes and 5 control points, i = 2 gives x = 1.5: halfway from node 1 to node 2.
        // The last i gives x = 3, which j's cap holds at node 2.
        const float x = static_cast<float>(i) / static_cast<float>(count - 1) * static_cast<float>(n);
        const size_t j = std::min(static_cast<size_t>(std::floor(x)), n - 1);
        Rotation[i] = Vehicle::Interp(turns[j], turns[std::min(j + 1, n - 1)], x - static_cast<float>(j));
    }
    // Five control points add up the stretches 1 to 2 and 2 to 3, leaving out both mirrored ends.
    if (count >= 3) Length = SegmentsLength(1, count - 2);
}

PathData::PathData(std::vector<Vector3> points, bool spline) {
    if (spline) {
        engine::CatmullRom::ControlPoints(points, Path);
    } else {
        Path = std::move(points);
    }
    Rotation.assign(Path.size(), Quaternion::Identity());
    if (Path.empty()) return;
    Length = spline ? SegmentsLength(1, Path.size() - 2) : SegmentsLength(0, Path.size() - 1);
}

float PathData::SegmentsLength(size_t first, size_t last) const {
    float length = 0.0f;
    // The second test keeps i + 1 inside Path whatever `last` is.
    for (size_t i = first; i < last && i + 1 < Path.size(); ++i)
        length += Vector3::Distance(Path[i], Path[i + 1]);
    return length;
}

std::optional<Vector3> PathData::GetAtPos(float t) const {
    if (Path.empty()) return std::nullopt;
    // Four control points are the least a spline needs; two or three points give Path[1].
    if (Path.size() < 4) return Path[Path.size() / 2];
    return engine::CatmullRom::Interpolate(Path, t);
}

void PathData::Rotate(float angle) {
    for (Quaternion& r : Rotation) {
        Vector3 euler = r.EulerAngles();
        euler.y += angle;
        r = Quaternion::Euler(euler);
    }
}
