/*
 * Sorts the triangles of each submesh by a key and writes the indices back in the new order.
 * SortMesh builds a Triangle for every three indices, which works out its colour and centre once,
 * then sorts by camera distance or by height. Only the order of triangles changes; vertices and
 * the corner order within a triangle stay as they are, so the facing is kept.
 */
#include "visuals/MeshSorter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

REGISTER_CLASS(MeshSorter, engine::Behaviour)

namespace {

engine::Vector4 VertexColor(const engine::Mesh& mesh, int index) {
    // A mesh without colours draws white.
    if (index < 0 || static_cast<size_t>(index) >= mesh.Colors().size()) return engine::Vector4::One();
    const engine::Color32 c = mesh.Colors()[static_cast<size_t>(index)];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

engine::Vector3 VertexPosition(const engine::Mesh& mesh, int index) {
    if (index < 0 || static_cast<size_t>(index) >= mesh.Vertices().size()) return {};
    return mesh.Vertices()[static_cast<size_t>(index)];
}

// A key that is not a number orders after every number (and equal to another such key), so that the comparison
// stays an ordering the sort can rely on.
int CompareKeys(float a, float b) {
    // Plain comparisons with NaN are all false, which would make it seem equal to every number and
    // break the strict ordering std::sort requires.
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

engine::Camera* MainCamera() {
    return engine::Camera::Main();
}

}  // namespace

MeshSorter::Triangle::Triangle(int p1, int p2, int p3, const engine::Mesh& mesh) : Pnt1(p1), Pnt2(p2), Pnt3(p3) {
    const engine::Vector4 c1 = VertexColor(mesh, p1), c2 = VertexColor(mesh, p2), c3 = VertexColor(mesh, p3);
    // The weights come to about 0.67 for the third corner, 0.22 for the second and 0.11 for the
    // first.
    Clr = engine::Vector4::LerpUnclamped(c3, engine::Vector4::LerpUnclamped(c2, c1, 0.33f), 0.33f);
    Mid = (VertexPosition(mesh, p1) + VertexPosition(mesh, p2) + VertexPosition(mesh, p3)) / 3.0f;
}

int MeshSorter::SortByHeight(const Triangle& a, const Triangle& b) {
    return CompareKeys(a.Mid.y, b.Mid.y);
}

float MeshSorter::DistanceKey(const Triangle& t) const {
    const engine::Camera* camera = MainCamera();
    const engine::Vector3 forward = camera ? camera->GetTransform().Forward() : engine::Vector3();
    // With forward (0, 0, 1), unit PosKoefs and no colour weight, a centre at z = 5 gets the key
    // -100005 and one at z = 2 gets -100002, so the farther one sorts first. Near 100000 a float
    // steps by about 0.008, so smaller differences in depth or colour can vanish.
    const engine::Vector3 far = forward * -100000.0f - engine::Vector3::Scale(t.Mid, PosKoefs);
    return engine::Vector3::Dot(forward, far) + engine::Vector4::Dot(t.Clr, ColorKoef);
}

int MeshSorter::SortByDistance(const Triangle& a, const Triangle& b) const {
    return CompareKeys(DistanceKey(a), DistanceKey(b));
}

void MeshSorter::SortMesh() {
    engine::MeshFilter* holder = mesh_.Get();
    if (!holder || !holder->SharedMesh()) return;
    // Without a camera the forward is zero and the key would hold colour alone, so the mesh is
    // left untouched.
    if (Method == SortMethod::ByCameraDistance && !MainCamera()) {
        engine::Log::Error("MeshSorter: no main camera to sort along");
        return;
    }
    engine::Mesh& mesh = *holder->SharedMesh();
    for (int s = mesh.SubMeshCount() - 1; s >= 0; --s) {
        const std::vector<int>& indices = mesh.Triangles(s);
        std::vector<Triangle> triangles;
        triangles.reserve(indices.size() / 3);
        // One or two indices left over after the last full triangle are not carried into the
        // sorted list.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            triangles.emplace_back(indices[i], indices[i + 1], indices[i + 2], mesh);
        // std::sort is not stable, so triangles with equal keys may change places.
        if (Method == SortMethod::ByCameraDistance)
            std::sort(triangles.begin(), triangles.end(),
                      [this](const Triangle& a, const Triangle& b) { return SortByDistance(a, b) < 0; });
        else if (Method == SortMethod::ByHeight)
            std::sort(triangles.begin(), triangles.end(),
                      [](const Triangle& a, const Triangle& b) { return SortByHeight(a, b) < 0; });
        std::vector<int> sorted;
        sorted.reserve(triangles.size() * 3);
        for (const Triangle& t : triangles)
            sorted.insert(sorted.end(), {t.Pnt1, t.Pnt2, t.Pnt3});
        mesh.SetTriangles(std::move(sorted), s);
    }
}
