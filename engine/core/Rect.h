/*
 * Plain constexpr value arithmetic on an origin and a size: the far edges are computed from them
 * on each call, and the point, overlap and normalizing tests all build on those edges. No step
 * checks the size, so a negative width or height is kept as given.
 */
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// A 2D rectangle from its lower-left corner. The right and top edges are outside, so tiled rectangles
// never both claim a point.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // Corners are not sorted: xMin 5 with xMax 2 gives width -3, and such a rectangle contains no
    // point.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    // Strict comparisons, so rectangles that only share an edge do not overlap: x 0 to 10 against
    // x 10 to 20 fails at 10 < 10.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    // (0, 0) is the lower-left corner and (1, 1) the upper-right; outside values are clamped.
    constexpr Vector2 NormalizedToPoint(Vector2 n) const {
        // For Rect(10, 20, 100, 50), (0.25, 2) clamps to (0.25, 1) and gives (35, 70), a top-edge
        // point that Contains rejects.
        return {Mathf::LerpUnclamped(x, XMax(), Mathf::Clamp01(n.x)),
                Mathf::LerpUnclamped(y, YMax(), Mathf::Clamp01(n.y))};
    }
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        return {Mathf::InverseLerp(x, XMax(), p.x), Mathf::InverseLerp(y, YMax(), p.y)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
