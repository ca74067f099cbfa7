/*
 * Merges meshes in two passes: the first finds which optional attributes every mesh with vertices
 * has in full, the second appends transformed vertices and shifted indices to local lists. The
 * output is touched only after that, so it may itself be one of the entries.
 */
#include "engine/render/MeshCombine.h"

#include <vector>

namespace engine {

void MeshCombine::Into(Mesh& out, std::span<const Entry> entries) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
    bool withUV = true;
    bool withColors = true;
    bool withNormals = true;
    for (const Entry& e : entries) {
        // A mesh without vertices has no say in which attributes are kept.
        if (!e.mesh || e.mesh->Vertices().empty()) continue;
        const size_t count = e.mesh->Vertices().size();
        withUV = withUV && e.mesh->UV().size() == count;
        withColors = withColors && e.mesh->Colors().size() == count;
        withNormals = withNormals && e.mesh->Normals().size() == count;
    }
    for (const Entry& e : entries) {
        if (!e.mesh) continue;
        const Mesh& m = *e.mesh;
        // Shifts this mesh's indices past the vertices already gathered: after a mesh of 4
        // vertices, triangle 0, 1, 2 becomes 4, 5, 6.
        const int base = static_cast<int>(vertices.size());
        for (const Vector3& v : m.Vertices())
            vertices.push_back(e.transform.MultiplyPoint3x4(v));
        if (withUV) uv.insert(uv.end(), m.UV().begin(), m.UV().end());
        if (withColors) colors.insert(colors.end(), m.Colors().begin(), m.Colors().end());
        if (withNormals) {
            for (const Vector3& n : m.Normals())
                normals.push_back(e.transform.MultiplyVector(n).Normalized());
        }
        for (int s = 0; s < m.SubMeshCount(); ++s) {
            for (const int index : m.Triangles(s))
                triangles.push_back(base + index);
        }
    }
    out.Clear();
    const bool any = !vertices.empty();
    // Must come before SetTriangles, which refuses indices outside the current vertices.
    out.SetVertices(std::move(vertices));
    if (any && withUV) out.SetUV(std::move(uv));
    if (any && withColors) out.SetColors(std::move(colors));
    if (any && withNormals) out.SetNormals(std::move(normals));
    out.SetSubMeshCount(1);
    out.SetTriangles(std::move(triangles), 0);
    out.RecalculateBounds();
}

}  // namespace engine
