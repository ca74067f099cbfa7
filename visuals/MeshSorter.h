#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/MeshFilter.h"

namespace engine {
class Mesh;
}  // namespace engine

// Reorders the triangles of a mesh, once, while the content is authored: back to front along the main camera's
// view, or from low to high, so that a mesh drawn without depth overlaps itself the right way.
class MeshSorter : public engine::Behaviour {
public:
    enum class SortMethod : int32_t { ByCameraDistance = 0, ByHeight = 1 };

    // One triangle of a sub-mesh: its corners' vertex indices in the mesh's order, its colour (mostly the third
    // corner's, pulled a third of the way towards the other two) and its centre in the mesh's own space.
    class Triangle {
    public:
        Triangle(int p1, int p2, int p3, const engine::Mesh& mesh);

        int Pnt1 = 0, Pnt2 = 0, Pnt3 = 0;
        engine::Vector4 Clr;
        engine::Vector3 Mid;
    };

    SortMethod Method = SortMethod::ByCameraDistance;
    // Per-axis weights of a triangle's centre in the distance key.
    engine::Vector3 PosKoefs{1.0f, 1.0f, 1.0f};
    // Weights of a triangle's colour channels (r, g, b, a) in the distance key.
    engine::Vector4 ColorKoef;

    // Sorts every sub-mesh of the held mesh in place, the last sub-mesh first; a method it does not know leaves
    // the order as it is but still writes each sub-mesh back. Nothing without a mesh, nor by distance without a
    // main camera to look along.
    void SortMesh();
    // −1, 0 or 1: the lower centre first.
    static int SortByHeight(const Triangle& a, const Triangle& b);
    // −1, 0 or 1: the triangle whose weighted centre lies farther along the main camera's forward first.
    int SortByDistance(const Triangle& a, const Triangle& b) const;

    void SetMesh(engine::MeshFilter* holder) { mesh_ = holder; }

    static void Describe(engine::ClassBuilder<MeshSorter>& c) {
        c.Field("Method", &MeshSorter::Method)
            .Field("PosKoefs", &MeshSorter::PosKoefs)
            .Field("ColorKoef", &MeshSorter::ColorKoef)
            .Field("_mesh", &MeshSorter::mesh_)
            .Operation("SortMesh", &MeshSorter::SortMesh);
    }

private:
    // The key of the distance order, in single precision; zero forward when there is no main camera.
    float DistanceKey(const Triangle& t) const;

    engine::Ref<engine::MeshFilter> mesh_;
};
