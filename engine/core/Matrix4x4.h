#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// A 4x4 transform matrix acting on column vectors: (A * B) * p applies B first.
struct Matrix4x4 {
    float m[4][4] = {};  // m[row][column]

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
        return r;
    }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    // Maps the box [left, right] x [bottom, top] x [-near, -far] onto [-1, 1] on each axis.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    constexpr float operator()(int row, int column) const { return m[row][column]; }
    constexpr float& operator()(int row, int column) { return m[row][column]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& o) const;

    // Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transform of a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;

    Vector4 GetColumn(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
    Vector4 GetRow(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

    Matrix4x4 Transposed() const;
    float Determinant() const;
    // The inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
};

}  // namespace engine
