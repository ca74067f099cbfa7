#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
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

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(count < 0 ? 0 : static_cast<size_t>(count));
    ++version_;
}

const std::vector<int>& Mesh::Triangles(int submesh) const {
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= SubMeshCount()) return none;
    return submeshes_[static_cast<size_t>(submesh)];
}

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

}  // namespace engine
