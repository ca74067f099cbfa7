/*
 * Exercises the tools that split and join meshes, using small holders of six vertices. Dividing
 * gives each submesh of a holder a child object with a mesh and a renderer of its own; combining
 * and merging go the other way and write one mesh to the tool's owner. The tests call the entry
 * points Divide, Reset or Edited directly and then read the resulting objects, meshes and
 * materials, while captured log lines show what ran and in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "visuals/MeshCombiner.h"
#include "visuals/MeshDivider.h"
#include "visuals/MeshMerger.h"
#include "visuals/MeshUVBorder.h"

using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

namespace {

class MeshToolsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::LogCapture log;

    // A holder of a mesh with a triangle per listed submesh over six vertices.
    MeshFilter& Holder(const std::string& name, std::vector<std::vector<int>> submeshes, bool uv,
                       Object* parent = nullptr) {
        Object* object = Object::Create(name, parent);
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}});
        // u is a tenth of the vertex index, so after a tool has renumbered the vertices the
        // coordinate still tells which one it was.
        if (uv) mesh->SetUV({{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}, {0.5f, 0}});
        mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
        for (size_t i = 0; i < submeshes.size(); ++i)
            mesh->SetTriangles(submeshes[i], static_cast<int>(i));
        auto* filter = object->AddComponent<MeshFilter>();
        filter->SetSharedMesh(mesh);
        return *filter;
    }
    static std::shared_ptr<engine::Material> Material(const std::string& name) {
        return std::make_shared<engine::Material>(name);
    }
};

TEST_F(MeshToolsTest, DivideMakesAChildPerSubmeshWithTheVerticesItUsesInFirstUseAndItsMaterial) {
    MeshFilter& rock = Holder("Rock", {{0, 1, 2}, {3, 2, 1, 1, 3, 4}, {5, 0, 4}}, true);
    Object& object = rock.Owner();
    // Moving the holder shows that the children are placed relative to it: their local position
    // must be zero, not a copy of (5, 0, 0).
    object.GetTransform().SetLocalPosition({5, 0, 0});
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({Material("a"), Material("b")});
    const std::shared_ptr<Mesh> divided = rock.SharedMesh();
    MeshDivider::Divide(rock);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"Dividing Rock"});
    ASSERT_EQ(object.ChildCount(), 3u);
    const char* names[] = {"Rock[0]", "Rock[1]", "Rock[2]"};
    for (size_t i = 0; i < 3; ++i) {
        Object* child = object.Child(i);
        EXPECT_EQ(child->Name(), names[i]);
        EXPECT_EQ(child->GetComponent<MeshFilter>()->SharedMesh()->Name(), names[i]);
        EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3::Zero());
    }
    const Mesh& second = *object.Child(1)->GetComponent<MeshFilter>()->SharedMesh();
    // Submesh 1 lists 3, 2, 1, 1, 3, 4. Numbering by first use maps 3 to 0, 2 to 1, 1 to 2 and 4
    // to 3, which turns the list into 0, 1, 2, 2, 0, 3 and drops the unused vertices 0 and 5.
    EXPECT_EQ(second.Vertices(), (std::vector<Vector3>{{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {2, 1, 0}}));
    EXPECT_EQ(second.UV(), (std::vector<Vector2>{{0.3f, 0}, {0.2f, 0}, {0.1f, 0}, {0.4f, 0}}));
    EXPECT_EQ(second.Triangles(0), (std::vector<int>{0, 1, 2, 2, 0, 3}));
    EXPECT_EQ(second.Normals().size(), 4u);
    EXPECT_EQ(second.Tangents().size(), 4u);
    EXPECT_EQ(object.Child(0)->GetComponent<MeshRenderer>()->SharedMaterial()->Name(), "a");
    EXPECT_EQ(object.Child(1)->GetComponent<MeshRenderer>()->SharedMaterial()->Name(), "b");
    // A submesh without a matching material gets a renderer without one.
    EXPECT_TRUE(object.Child(2)->GetComponent<MeshRenderer>()->SharedMaterials().empty());
    // The holder keeps its mesh but stops drawing it; otherwise the children would draw the same
    // triangles a second time.
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(rock.SharedMesh(), divided);
}

TEST_F(MeshToolsTest, DivideReadsMissingTextureCoordinatesAsZeroAndLeavesASingleSubmeshAlone) {
    MeshFilter& bare = Holder("Bare", {{0, 1, 2}, {3, 4, 5}}, false);
    MeshDivider::Divide(bare);
    ASSERT_EQ(bare.Owner().ChildCount(), 2u);
    EXPECT_EQ(bare.Owner().Child(1)->GetComponent<MeshFilter>()->SharedMesh()->UV(),
              (std::vector<Vector2>{{0, 0}, {0, 0}, {0, 0}}));
    // Without a renderer of its own, each part still gets one, without material.
    EXPECT_TRUE(bare.Owner().Child(0)->GetComponent<MeshRenderer>()->SharedMaterials().empty());
    // Bare has just logged its division; the empty log expected below must speak for Single alone.
    log.Clear();
    MeshFilter& single = Holder("Single", {{0, 1, 2}}, true);
    auto* renderer = single.Owner().AddComponent<MeshRenderer>();
    MeshDivider::Divide(single);
    EXPECT_EQ(single.Owner().ChildCount(), 0u);
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MeshToolsTest, TheDividersResetDividesTheObjectsOwnHolderFirstThenItsDescendants) {
    MeshFilter& top = Holder("Top", {{0, 1, 2}, {3, 4, 5}}, true);
    Holder("Below", {{0, 1, 2}, {3, 4, 5}}, true, &top.Owner());
    // Dividing Top adds the children Top[0] and Top[1] below the same object. They hold one
    // submesh each, and a single submesh is left alone, so just two lines may appear.
    top.Owner().AddComponent<MeshDivider>()->Reset();
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"Dividing Top", "Dividing Below"}));
}

TEST_F(MeshToolsTest, DrawListWritesTheItemsInBraces) {
    MeshDivider::DrawList({"a", "b", "c"});
    MeshDivider::DrawList({});
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"{a, b, c}", "{}"}));
}

TEST_F(MeshToolsTest, TheCombinerRebuildsWhenTheSetOfMeshesChangesButNotWhenItIsOnlyReordered) {
    Object* owner = Object::Create("Combined");
    auto* combiner = owner->AddComponent<MeshCombiner>();
    MeshFilter& a = Holder("A", {{0, 1, 2}}, true);
    MeshFilter& b = Holder("B", {{0, 1, 2}}, true);
    MeshFilter& c = Holder("C", {{0, 1, 2}}, true);
    using List = std::vector<engine::Ref<MeshFilter>>;
    struct Case {
        const char* what;
        List meshes;
        bool rebuilds;
    };
    // The cases build on one another: a list is judged against the one before it. A different
    // length counts as a change; with equal length the set of non-null entries decides. So {b,
    // null} to {null, b} is no change, while {null, b, b} is one, although its set is still {b}.
    const Case cases[] = {
        {"the first list", {&a, &b}, true},
        {"only reordered", {&b, &a}, false},
        {"an entry replaced", {&b, &c}, true},
        {"an entry added", {&b, &c, &a}, true},
        {"an entry removed", {&b, &c}, true},
        {"an unset entry in place of one", {&b, nullptr}, true},
        {"unset entries take no part", {nullptr, &b}, false},
        {"a longer list of the same set", {nullptr, &b, &b}, true},
    };
    for (const Case& test : cases) {
        combiner->Meshes = test.meshes;
        // The combiner creates the filter itself, so before the first case there is none to ask.
        const Mesh* before =
            owner->GetComponent<MeshFilter>() ? owner->GetComponent<MeshFilter>()->SharedMesh().get() : nullptr;
        combiner->Edited();
        const Mesh* after = owner->GetComponent<MeshFilter>()->SharedMesh().get();
        EXPECT_EQ(after != before, test.rebuilds) << test.what;
        // The remembered list keeps its unset entries and follows the length of Meshes even when
        // nothing was rebuilt.
        EXPECT_EQ(combiner->prevMeshes.size(), test.meshes.size()) << test.what;
    }
    // Three lists have unset entries but two warnings appear: the list that caused no rebuild
    // gives none.
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"MeshCombiner on Combined: unset entries of Meshes are left out",
                                        "MeshCombiner on Combined: unset entries of Meshes are left out"}));
    // The combination holds the set meshes only, one submesh.
    const Mesh& made = *owner->GetComponent<MeshFilter>()->SharedMesh();
    // The last list names b twice and both count: 2 × 6 = 12 vertices.
    EXPECT_EQ(made.Vertices().size(), 12u);
    EXPECT_EQ(made.SubMeshCount(), 1);
}

TEST_F(MeshToolsTest, AMergerWithoutMeshBearingDescendantsMakesAnEmptyMeshWithItsOwnMaterials) {
    Object* owner = Object::Create("Lonely");
    owner->AddComponent<MeshFilter>();
    auto* renderer = owner->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({Material("own")});
    // With nothing to merge, the filter still receives a new, empty mesh, and the owner keeps its
    // materials and stays active.
    owner->AddComponent<MeshMerger>()->Reset();
    const auto& merged = owner->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Name(), "Lonely (merged)");
    EXPECT_TRUE(merged->Vertices().empty());
    EXPECT_EQ(renderer->SharedMaterial()->Name(), "own");
    EXPECT_TRUE(owner->ActiveSelf());
}

TEST_F(MeshToolsTest, AMergerKeepsWorldCoordinatesDeactivatesThePartsAndTakesTheLastPartsMaterials) {
    Object* owner = Object::Create("Pieces");
    // Vertex 0 of Left is at its holder's origin, which inherits the owner's x = 10. Its world
    // position (10, 0, 0) goes into the mesh as it is, not converted to the owner's space. Right's
    // indices are shifted by Left's six vertices: 0, 1, 2 become 6, 7, 8.
    owner->GetTransform().SetLocalPosition({10, 0, 0});
    MeshFilter& left = Holder("Left", {{0, 1, 2}}, true, owner);
    MeshFilter& right = Holder("Right", {{0, 1, 2}}, true, owner);
    // Left has no renderer, and neither has the owner until the merger gives it one with Right's
    // materials.
    right.Owner().AddComponent<MeshRenderer>()->SetSharedMaterials({Material("last")});
    owner->AddComponent<MeshMerger>()->Reset();
    const Mesh& merged = *owner->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_EQ(merged.Vertices().size(), 12u);
    EXPECT_EQ(merged.Vertices()[0], (Vector3{10, 0, 0}));
    EXPECT_EQ(merged.Triangles(0), (std::vector<int>{0, 1, 2, 6, 7, 8}));
    EXPECT_FALSE(left.Owner().ActiveSelf());
    EXPECT_FALSE(right.Owner().ActiveSelf());
    EXPECT_EQ(owner->GetComponent<MeshRenderer>()->SharedMaterial()->Name(), "last");
}

TEST_F(MeshToolsTest, TheBorderToolIsRegisteredWithItsDefaults) {
    const auto* info = engine::ClassRegistry::Global().Find("MeshUVBorder");
    ASSERT_NE(info, nullptr);
    // Built without an object, since just the member defaults are read; the registry entry is
    // asked separately whether it knows both fields by name.
    MeshUVBorder border;
    EXPECT_EQ(border.BorderRequired, (Vector2{0.005f, 0.005f}));
    EXPECT_TRUE(border.DoClone);
    EXPECT_TRUE(info->FindField("BorderRequired").field);
    EXPECT_TRUE(info->FindField("DoClone").field);
}

}  // namespace
