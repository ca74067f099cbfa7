/*
 * Checks how a sorter reorders the triangles within the sub-meshes of one mesh. Build fills the
 * mesh that the fixture shares with the filter, SortMesh reaches it through that filter and
 * rewrites its index lists, and Order reads them back. A test may sort the same mesh several
 * times, each time starting from the order the last sort left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "visuals/MeshSorter.h"

namespace {

using engine::Vector3;

// Two sub-meshes of separate triangles, each triangle placed by its centre; the triangle's first vertex index
// names it in the expectations.
class MeshSorterTest : public ::testing::Test {
protected:
    MeshSorterTest() {
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        auto* filter = holder->AddComponent<engine::MeshFilter>();
        sorter = holder->AddComponent<MeshSorter>();
        sorter->SetMesh(filter);
        filter->SetSharedMesh(mesh);
    }

    void Build(const std::vector<std::vector<Vector3>>& centres) {
        std::vector<Vector3> vertices;
        std::vector<engine::Color32> colors;
        mesh->SetSubMeshCount(static_cast<int>(centres.size()));
        std::vector<std::vector<int>> lists(centres.size());
        for (size_t s = 0; s < centres.size(); ++s) {
            for (Vector3 c : centres[s]) {
                const int first = static_cast<int>(vertices.size());
                // The offsets -1, +1 and 0 add up to zero, so the mean of the corners is c. As
                // triangles share no vertices, the n-th one over the whole mesh, counted from 0,
                // starts at index 3 × n.
                vertices.insert(vertices.end(), {c + Vector3(-1, 0, 0), c + Vector3(1, 0, 0), c});
                colors.insert(colors.end(), 3, engine::Color32(255, 255, 255, 255));
                lists[s].insert(lists[s].end(), {first, first + 1, first + 2});
            }
        }
        mesh->SetVertices(vertices);
        mesh->SetColors(colors);
        for (size_t s = 0; s < lists.size(); ++s)
            mesh->SetTriangles(lists[s], static_cast<int>(s));
    }

    // The first vertex index of each triangle of the sub-mesh, in order.
    std::vector<int> Order(int submesh) const {
        std::vector<int> firsts;
        const auto& list = mesh->Triangles(submesh);
        for (size_t i = 0; i < list.size(); i += 3)
            firsts.push_back(list[i]);
        return firsts;
    }

    // Declared first, so that it exists before the two objects below are created.
    engine::Runtime runtime;
    engine::Object* cameraObject = engine::Object::Create("Camera");
    engine::Object* holder = engine::Object::Create("Ground");
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>("ground");
    MeshSorter* sorter = nullptr;
};

TEST_F(MeshSorterTest, EachSubMeshIsSortedOnItsOwn) {
    // Sub-mesh 0: triangles 0, 3, 6, 9; sub-mesh 1: triangles 12, 15, 18.
    Build({{{0, 4, 1}, {0, 1, 5}, {0, 3, 3}, {0, 2, -2}}, {{0, 9, 2}, {0, -1, 8}, {0, 0, 4}}});
    struct Case {
        const char* what;
        MeshSorter::SortMethod method;
        Vector3 cameraEuler;
        std::vector<int> first, second;
    };
    const Case cases[] = {
        {"back to front looking along +z",
         MeshSorter::SortMethod::ByCameraDistance,
         {0, 0, 0},
         {3, 6, 0, 9},
         {15, 18, 12}},
        {"back to front looking along -z",
         MeshSorter::SortMethod::ByCameraDistance,
         {0, 180, 0},
         {9, 0, 6, 3},
         {12, 18, 15}},
        {"low to high", MeshSorter::SortMethod::ByHeight, {0, 0, 0}, {3, 9, 6, 0}, {15, 18, 12}},
    };
    // The sign of the depth counts: looking along +z, sub-mesh 0 has depths 1, 5, 3 and -2 and
    // comes out as 5, 3, 1, -2, which are triangles 3, 6, 0 and 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cameraObject->GetTransform().SetEulerAngles(c.cameraEuler);
        sorter->Method = c.method;
        sorter->SortMesh();
        EXPECT_EQ(Order(0), c.first);
        EXPECT_EQ(Order(1), c.second);
    }
}

TEST_F(MeshSorterTest, AnotherMethodKeepsTheOrderButWritesEachSubMeshBack) {
    Build({{{0, 4, 1}, {0, 1, 5}}, {{0, 9, 2}, {0, -1, 8}}});
    const uint32_t before = mesh->Version();
    // 7 is neither of the two methods sorted by above. The order stays, but the version still
    // rises by one per sub-mesh.
    sorter->Method = static_cast<MeshSorter::SortMethod>(7);
    sorter->SortMesh();
    EXPECT_EQ(Order(0), std::vector<int>({0, 3}));
    EXPECT_EQ(Order(1), std::vector<int>({6, 9}));
    EXPECT_EQ(mesh->Version(), before + 2) << "both sub-meshes written back";
}

TEST_F(MeshSorterTest, TheColourWeighsInTheDistanceKey) {
    Build({{{0, 0, 1}, {0, 0, 2}}});
    std::vector<engine::Color32> colors = mesh->Colors();
    for (int i = 0; i < 3; ++i)
        colors[static_cast<size_t>(i)] = engine::Color32(0, 0, 0, 255);
    mesh->SetColors(colors);
    // Position is taken out of the key so that colour alone decides. Smaller keys go first: with a
    // red weight of -1 the black triangle has 0 and the white one a negative key, so white, index
    // 3, leads; a weight of +1 turns this round.
    sorter->PosKoefs = {0, 0, 0};
    sorter->ColorKoef = {-1, 0, 0, 0};
    sorter->SortMesh();
    EXPECT_EQ(Order(0), std::vector<int>({3, 0})) << "the white triangle, red in full, has the smaller key";
    sorter->ColorKoef = {1, 0, 0, 0};
    sorter->SortMesh();
    EXPECT_EQ(Order(0), std::vector<int>({0, 3}));
}

TEST_F(MeshSorterTest, ATriangleWhoseKeyIsNotANumberSortsLast) {
    // Ordering comparisons with NaN are false, which breaks the strict ordering a standard sort
    // demands, so such keys need a place of their own. With y and z both NaN, the key of either
    // method is spoilt.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Build({{{0, 2, 1}, {0, nan, nan}, {0, 1, 3}, {0, 3, 2}}});
    for (auto method : {MeshSorter::SortMethod::ByCameraDistance, MeshSorter::SortMethod::ByHeight}) {
        sorter->Method = method;
        sorter->SortMesh();
        EXPECT_EQ(Order(0).back(), 3);
    }
    // The loop ended with ByHeight, so the others stand by their heights 1, 2 and 3.
    EXPECT_EQ(Order(0), std::vector<int>({6, 0, 9, 3}));
}

TEST_F(MeshSorterTest, NothingHappensWithoutAMeshOrACameraToLookAlong) {
    Build({{{0, 4, 1}, {0, 1, 5}}});
    const uint32_t before = mesh->Version();
    engine::DestroyNow(cameraObject);
    engine::LogCapture log;
    sorter->SortMesh();
    EXPECT_EQ(mesh->Version(), before);
    EXPECT_TRUE(log.Contains("no main camera"));
    // The fixture's own pointer keeps the mesh alive after the filter lets go of it, so Order can
    // still read it. Either method would have swapped the triangles to 3, 0, so the unchanged
    // order does show that nothing was sorted.
    holder->GetComponent<engine::MeshFilter>()->SetSharedMesh(nullptr);
    sorter->Method = MeshSorter::SortMethod::ByHeight;
    sorter->SortMesh();
    EXPECT_EQ(Order(0), std::vector<int>({0, 3}));
}

}  // namespace
