/*
 * Two-component float vector used by value: arithmetic, interpolation, clamping and angles.
 * Nothing here mutates shared state, and the compound operators are built on the plain ones, so a
 * change to the plain ones reaches both. Lengths go through SqrMagnitude, and the operations that
 * divide by a length first handle the near-zero or equal-point case. Angles are in degrees.
 */
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Too short a vector has no usable direction, so it becomes zero instead of being divided
        // by a tiny length.
        return m > Mathf::kNormalizeEpsilon ? Vector2(x / m, y / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    // Exact comparison of both components, with no tolerance: results that differ by rounding are
    // unequal, and a NaN component equals nothing.
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // Returning target itself avoids overshoot and rounding drift on arrival. The zero test
        // keeps a negative maxDistance from dividing by zero. From (0, 0) to (3, 4) with
        // maxDistance 2, m is 5 and the result is (1.2, 1.6).
        if (m <= maxDistance || m == 0.0f) return target;
        return current + d / m * maxDistance;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Comparing squares spares the square root for vectors already within the limit.
        if (sq <= maxLength * maxLength) return v;
        return v / std::sqrt(sq) * maxLength;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector2 from, Vector2 to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the ratio just past 1, where acos would give NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::kRad2Deg;
    }
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign of the 2D cross product gives the turn: (1, 0) to (0, 1) is +90, the reverse
        // -90. A zero cross product counts as positive, so opposite directions give +180.
        float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
        return Angle(from, to) * sign;
    }
};

}  // namespace engine
