/*
 * Checks how meshes are merged into one and how a mesh survives being written as text and read
 * back. Triangle supplies small inputs whose vertex and index lists can be worked out by hand. The
 * combine tests reuse an output mesh that already holds data, so they also show that its old
 * contents are replaced, and the file test compares the lists of the mesh it read with those of
 * the mesh it wrote.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/io/Asset.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/RenderAssets.h"

using namespace engine;

namespace {

// Each submesh repeats the same three indices over one shared set of vertices, so the submesh
// count changes the index lists but not the vertex count.
std::shared_ptr<Mesh> Triangle(int submeshes, bool uv) {
    auto mesh = std::make_shared<Mesh>("tri");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    if (uv) mesh->SetUV({{0, 0}, {1, 0}, {0, 1}});
    mesh->SetSubMeshCount(submeshes);
    for (int i = 0; i < submeshes; ++i)
        mesh->SetTriangles({0, 2, 1}, i);
    return mesh;
}

TEST(MeshCombineTest, MeshesArePlacedByTheirMatricesIntoOneSubmesh) {
    // The null mesh is skipped. The first mesh brings three vertices and its triangle twice, once
    // per submesh; the last one's indices move up by those three, so 0, 2, 1 becomes 3, 5, 4.
    const std::vector<MeshCombine::Entry> entries = {
        {Triangle(2, true), Matrix4x4::Translate({10, 0, 0})},
        {nullptr, Matrix4x4::Identity()},
        {Triangle(1, true), Matrix4x4::Scale({2, 2, 2})},
    };
    Mesh out("out");
    out.SetVertices({{5, 5, 5}});
    MeshCombine::Into(out, entries);
    EXPECT_EQ(out.Vertices(),
              (std::vector<Vector3>{{10, 0, 0}, {11, 0, 0}, {10, 0, 1}, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}}));
    ASSERT_EQ(out.SubMeshCount(), 1);
    EXPECT_EQ(out.Triangles(0), (std::vector<int>{0, 2, 1, 0, 2, 1, 3, 5, 4}));
    EXPECT_EQ(out.UV().size(), 6u);
    EXPECT_EQ(out.GetBounds().Min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(out.GetBounds().Max(), (Vector3{11, 0, 2}));
}

TEST(MeshCombineTest, CoordinatesAreDroppedWhenOneMeshLacksThemAndNothingGivesAnEmptyMesh) {
    // One mesh without UVs is enough to drop them all, as a shorter UV list would no longer match
    // the six vertices.
    const std::vector<MeshCombine::Entry> mixed = {{Triangle(1, true)}, {Triangle(1, false)}};
    Mesh out;
    MeshCombine::Into(out, mixed);
    EXPECT_EQ(out.Vertices().size(), 6u);
    EXPECT_TRUE(out.UV().empty());
    MeshCombine::Into(out, {});
    EXPECT_TRUE(out.Vertices().empty());
    EXPECT_EQ(out.SubMeshCount(), 1);
    EXPECT_TRUE(out.Triangles(0).empty());
}

TEST(MeshFileTest, AWrittenMeshReadsBackWithItsNormalsTangentsAndColours) {
    Mesh mesh("ground");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0.5f, 1}});
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.SetColors({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {1, 2, 3, 4}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 2, 1}, 0);
    mesh.SetTriangles({1, 2, 3}, 1);
    mesh.RecalculateNormals();
    mesh.RecalculateTangents();
    const std::string text = RenderAssets::MeshText(mesh);
    // Captures from before the read, so that errors logged while parsing are seen.
    LogCapture log;
    // Meshes are cached by path: a path of its own reads this text.
    auto read = RenderAssets::MeshFrom(Asset("meshes/written_back_ground.json", text));
    ASSERT_TRUE(read) << text;
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(read->Vertices(), mesh.Vertices());
    EXPECT_EQ(read->UV(), mesh.UV());
    EXPECT_EQ(read->Normals(), mesh.Normals());
    ASSERT_EQ(read->Tangents().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(read->Tangents()[i], mesh.Tangents()[i]) << i;
    ASSERT_EQ(read->Colors().size(), 4u);
    EXPECT_EQ(read->Colors()[2].a, 128);
    EXPECT_EQ(read->Triangles(1), mesh.Triangles(1));
    // A mesh without the optional lists writes none of them.
    const std::string bare = RenderAssets::MeshText(*Triangle(1, false));
    EXPECT_EQ(bare, "{\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], \"submeshes\": [[0, 2, 1]]}\n");
}

}  // namespace
