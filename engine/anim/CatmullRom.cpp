/*
 * Evaluates a smooth curve through a list of points. PointOnPath adds a mirrored point at each
 * end, then Interpolate picks the segment that t falls in and blends the four control points
 * around it. Empty or too short input is logged and gives no point.
 */
#include "engine/anim/CatmullRom.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

std::vector<Vector3> CatmullRom::ControlPoints(std::span<const Vector3> points) {
    std::vector<Vector3> out;
    ControlPoints(points, out);
    return out;
}

void CatmullRom::ControlPoints(std::span<const Vector3> points, std::vector<Vector3>& out) {
    // The points must not be a view into out, since clearing it would end the elements they refer
    // to.
    out.clear();
    if (points.empty()) return;
    const size_t n = points.size();
    const Vector3 before = n > 1 ? points[0] * 2.0f - points[1] : points[0];
    const Vector3 after = n > 1 ? points[n - 1] * 2.0f - points[n - 2] : points[0];
    out.reserve(n + 2);
    out.push_back(before);
    out.insert(out.end(), points.begin(), points.end());
    out.push_back(after);
}

std::optional<Vector3> CatmullRom::Interpolate(std::span<const Vector3> cps, float t) {
    if (cps.size() < 4) {
        Log::Error("a path needs at least four control points, found " + std::to_string(cps.size()));
        return std::nullopt;
    }
    const int sections = static_cast<int>(cps.size()) - 3;
    // NaN would pass through clamp and make the cast to int below undefined; infinities also
    // become 0.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    // Five control points make 2 sections: t = 0.75 scales to 1.5, so section 1 at u = 0.5. At t =
    // 1 the floor gives 2, which the cap turns into section 1 at u = 1, the end of the path.
    const int current = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(current);
    const Vector3 a = cps[current], b = cps[current + 1], c = cps[current + 2], d = cps[current + 3];
    const float u2 = u * u, u3 = u2 * u;
    return ((a * -1.0f + b * 3.0f - c * 3.0f + d) * u3 + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 + (c - a) * u +
            b * 2.0f) *
           0.5f;
}

std::optional<Vector3> CatmullRom::PointOnPath(std::span<const Vector3> points, float t) {
    if (points.size() == 1) return points[0];
    if (points.empty()) {
        Log::Error("a path needs at least one point");
        return std::nullopt;
    }
    // Kept between calls, so a per-frame caller costs no allocation once warm.
    thread_local std::vector<Vector3> controlPoints;
    ControlPoints(points, controlPoints);
    return Interpolate(controlPoints, t);
}

}  // namespace engine
