/*
 * Stores a mesh's vertex data and submesh index lists, and derives bounds, normals and tangents
 * from them. Each successful change raises the version that drawing caches compare. Vertices go in
 * before triangles, because SetTriangles checks indices against the current vertex list. Tangents
 * build on normals, so after moving vertices recalculate normals first, then tangents.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    // Also raises the version, so this setter does not do it itself.
    RecalculateBounds();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    tangents_ = std::move(tangents);
    ++version_;
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(count < 0 ? 0 : static_cast<size_t>(count));
    ++version_;
}

const std::vector<int>& Mesh::Triangles(int submesh) const {
    // Static, so that the reference returned for an unknown submesh stays valid.
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= SubMeshCount()) return none;
    return submeshes_[static_cast<size_t>(submesh)];
}

// All checks come before the first change, so a refused list leaves the mesh and its version as
// they were.
bool Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    if (submesh < 0) {
        Log::Error("Mesh " + name_ + ": no submesh " + std::to_string(submesh));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh " + name_ + ": the triangle list is not a multiple of three");
        return false;
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices_.size()) {
            Log::Error("Mesh " + name_ + ": triangle index " + std::to_string(index) + " is outside the vertices");
            return false;
        }
    }
    // Creates missing submeshes on demand: setting submesh 3 of a mesh with one makes four, with 1
    // and 2 empty.
    if (submesh >= SubMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    tangents_.clear();
    submeshes_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateBounds() {
    ++version_;
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box unless the mesh
    // reaches it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3::Zero());
    for (const std::vector<int>& triangles : submeshes_) {
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
                       c = static_cast<size_t>(triangles[t + 2]);
            // Vertices set after the triangles may have left some behind.
            if (std::max({a, b, c}) >= vertices_.size()) continue;
            // Left at its full length, twice the triangle's area, so larger faces weigh more.
            // Corners (0,0,0), (2,0,0), (0,2,0) give (0,0,4), while legs of length 1 give (0,0,1).
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& n : sums)
        n = n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up();
    normals_ = std::move(sums);
    ++version_;
}

namespace {

// Lets the coordinate list be shorter than the vertex list without reading past its end.
Vector2 UVAt(const std::vector<Vector2>& uv, size_t i) {
    return i < uv.size() ? uv[i] : Vector2();
}

// The tangent of a vertex whose triangles say nothing about U: any direction square to the normal serves.
Vector3 FallbackTangent(Vector3 normal) {
    // An axis nearly parallel to the normal would leave almost nothing after projection, so a
    // normal close to the x axis uses the forward axis instead.
    const Vector3 axis =
        std::fabs(Vector3::Dot(normal, Vector3::Right())) > 0.99f ? Vector3::Forward() : Vector3::Right();
    return Vector3::ProjectOnPlane(axis, normal).Normalized();
}

}  // namespace

void Mesh::RecalculateTangents() {
    // Only the count is compared; normals that are present are used as they stand.
    if (normals_.size() != vertices_.size()) RecalculateNormals();
    std::vector<Vector3> alongU(vertices_.size(), Vector3::Zero()), alongV(vertices_.size(), Vector3::Zero());
    for (const std::vector<int>& triangles : submeshes_) {
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
                       c = static_cast<size_t>(triangles[t + 2]);
            if (std::max({a, b, c}) >= vertices_.size()) continue;
            const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
            const Vector2 ta = UVAt(uv_, a), d1 = UVAt(uv_, b) - ta, d2 = UVAt(uv_, c) - ta;
            // Solves e1 = u * d1.x + v * d1.y and e2 = u * d2.x + v * d2.y for u and v, the
            // directions in which U and V grow. With e1 (1,0,0), e2 (0,1,0), d1 (0.5,0) and d2
            // (0,0.5), det is 0.25, r is 4, u is (2,0,0) and v is (0,2,0).
            const float det = d1.x * d2.y - d2.x * d1.y;
            // A triangle whose texture is squashed to a line or a point gives no direction.
            if (std::fabs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            const Vector3 u = (e1 * d2.y - e2 * d1.y) * r, v = (e2 * d1.x - e1 * d2.x) * r;
            for (size_t i : {a, b, c}) {
                alongU[i] += u;
                alongV[i] += v;
            }
        }
    }
    std::vector<Vector4> tangents(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3 n = normals_[i];
        // The sum over several triangles need not be square to the vertex normal, so the part
        // along the normal is removed.
        Vector3 tangent = Vector3::ProjectOnPlane(alongU[i], n).Normalized();
        if (tangent == Vector3::Zero()) {
            tangents[i] = Vector4(FallbackTangent(n), 1.0f);
            continue;
        }
        // Mirrored texture coordinates flip the sign. With normal (0,0,1) and V growing along +y,
        // tangent (1,0,0) gives 1 and tangent (-1,0,0) gives -1.
        const float w = Vector3::Dot(Vector3::Cross(n, tangent), alongV[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vector4(tangent, w);
    }
    tangents_ = std::move(tangents);
    ++version_;
}

}  // namespace engine
