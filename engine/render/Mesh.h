#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// A triangle mesh in its own space: vertex positions with optional texture coordinates, colours, normals and tangents
// (one per vertex when present) and one or more submeshes, each a list of vertex index triples drawn with its own
// material.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector2>& UV() const { return uv_; }
    const std::vector<Color32>& Colors() const { return colors_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    // Each a unit direction along which the first texture coordinate's U grows, across the normal; w is 1 or -1,
    // the side on which V grows (the bitangent is cross(normal, tangent) * w).
    const std::vector<Vector4>& Tangents() const { return tangents_; }
    void SetVertices(std::vector<Vector3> vertices);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color32> colors);
    void SetNormals(std::vector<Vector3> normals);
    void SetTangents(std::vector<Vector4> tangents);

    int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Grows or shrinks the list of submeshes; new ones are empty.
    void SetSubMeshCount(int count);
    const std::vector<int>& Triangles(int submesh = 0) const;
    // Indices outside the vertex list, or a count that is not a multiple of three, refuse the whole list with an
    // error line.
    bool SetTriangles(std::vector<int> triangles, int submesh = 0);
    void Clear();

    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateBounds();
    // Each vertex's normal from the triangles of every submesh that use it: the sum of their face normals, each the
    // cross product (b - a) x (c - a) of its corners a, b, c (so weighted by area), made unit length. A vertex that
    // no triangle uses, or only flat ones, points up.
    void RecalculateNormals();
    // Each vertex's tangent from the triangles that use it and its texture coordinates, against its normal (the
    // normals are recalculated first when there is not one per vertex). Missing texture coordinates read as (0, 0);
    // a vertex whose triangles give U no direction gets the x axis, or the z axis when its normal runs along x,
    // made square to its normal, with w 1.
    void RecalculateTangents();

    // Moves on every change so that drawing caches know to rebuild.
    uint32_t Version() const { return version_; }

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<std::vector<int>> submeshes_;
    Bounds bounds_;
    uint32_t version_ = 0;
};

}  // namespace engine
