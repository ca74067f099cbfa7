#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// A smooth path through a list of points: the uniform Catmull-Rom spline, whose segments each take an equal share
// of t in 0..1 and which passes through every point at the segment boundaries.
class CatmullRom {
public:
    // The points with one mirrored point before the first (2·p0 − p1) and one after the last (2·pn − pn−1), so the
    // spline reaches the real ends. A single point is mirrored onto itself; no points give none.
    static std::vector<Vector3> ControlPoints(std::span<const Vector3> points);
    // The same into a caller's buffer, so a per-frame caller need not allocate.
    static void ControlPoints(std::span<const Vector3> points, std::vector<Vector3>& out);

    // The point at t (clamped to 0..1) of the spline over control points: N − 3 segments from the second point to
    // the last but one. Fewer than four control points is an error line and gives nothing.
    static std::optional<Vector3> Interpolate(std::span<const Vector3> controlPoints, float t);

    // The point at t of the path through the points: one point gives itself everywhere, two the straight line
    // between them; no points is an error line and gives nothing.
    static std::optional<Vector3> PointOnPath(std::span<const Vector3> points, float t);
};

}  // namespace engine
