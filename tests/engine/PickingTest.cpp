#include <gtest/gtest.h>

#include <random>

#include "EngineTest.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

constexpr int kMeshLayer = 8, kBoxLayer = 9;

class PickingTest : public EngineTest {};

std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    mesh->SetVertices(std::move(corners));
    mesh->SetTriangles(
        {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    return mesh;
}

std::shared_ptr<Mesh> Terrain() {
    auto mesh = std::make_shared<Mesh>("terrain");
    mesh->SetVertices({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

}  // namespace

TEST_F(PickingTest, MeshAndBoxCollidersAgreeOnTurnedScaledShapes) {
    // The same unit cube as triangles and as a box, under a turned, unevenly scaled parent: every ray must find
    // the same hit in both, so the box around the triangles never turns a real hit away.
    Object* parent = Object::Create("parent");
    parent->GetTransform().SetPosition({3, -2, 7});
    parent->GetTransform().SetEulerAngles({20, 35, -10});
    parent->GetTransform().SetLocalScale({2.0f, 0.5f, 3.0f});
    auto place = [&](const char* name, int layer) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetLocalPosition({0.5f, 1, -0.25f});
        o->GetTransform().SetLocalEulerAngles({0, 0, 30});
        o->SetLayer(layer);
        return o;
    };
    place("mesh", kMeshLayer)->AddComponent<MeshCollider>()->SetSharedMesh(Cube());
    Object* box = place("box", kBoxLayer);
    box->AddComponent<BoxCollider>();

    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        Vector3 from = Vector3(unit(random), unit(random), unit(random)).Normalized() * 20.0f;
        // Aimed inside the cube or just outside one of its faces.
        float reach = i % 2 ? 0.45f : 0.6f;
        Vector3 local(unit(random) * reach, unit(random) * reach, unit(random) * reach);
        Ray ray(from, box->GetTransform().TransformPoint(local) - from);
        RaycastHit onMesh, onBox;
        bool meshHit = Physics::Raycast(ray, onMesh, Physics::kInfinity, LayerMask::Bit(kMeshLayer));
        bool boxHit = Physics::Raycast(ray, onBox, Physics::kInfinity, LayerMask::Bit(kBoxLayer));
        ASSERT_EQ(meshHit, boxHit) << "ray " << i;
        if (!meshHit) continue;
        ++hits;
        EXPECT_NEAR(onMesh.distance, onBox.distance, 1e-3f) << "ray " << i;
        // Stopping just short of the surface misses; just past it hits.
        EXPECT_FALSE(Physics::Raycast(ray, onMesh, onBox.distance - 0.01f, LayerMask::Bit(kMeshLayer)));
        EXPECT_TRUE(Physics::Raycast(ray, onMesh, onBox.distance + 0.01f, LayerMask::Bit(kMeshLayer)));
    }
    EXPECT_GT(hits, 200);
}

TEST_F(PickingTest, FlatTerrainIsHitUpToItsVeryEdge) {
    // The terrain's box has no height at all; rays onto its corners and edges still hit it.
    Object* terrain = Object::Create("terrain");
    terrain->GetTransform().SetPosition({0, -1, 0});
    terrain->AddComponent<MeshCollider>()->SetSharedMesh(Terrain());
    struct Case {
        Vector3 from, direction;
        bool hit;
    };
    const Case cases[] = {
        {{10, 5, 10}, {0, -1, 0}, true},      // a corner
        {{-10, 5, 3}, {0, -1, 0}, true},      // an edge
        {{10.01f, 5, 0}, {0, -1, 0}, false},  // just beside it
        {{-20, 0, 0}, {1, -0.1f, 0}, true},   // from the side, coming down
        {{0, 5, 0}, {0, 1, 0}, false},        // away from it
        {{-30, -1, 0}, {1, 0, 0}, false},     // along its plane
        {{0, -5, 0}, {0, 1, 0}, true},        // from below: both sides count
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(Ray(c.from, c.direction), hit), c.hit) << c.from.x << " " << c.from.z;
    }
}

TEST_F(PickingTest, MeshCollidersSkipTrianglesThatLostACorner) {
    // Vertices set again after the triangles, and fewer: the triangle that lost its corner is not read.
    auto mesh = Terrain();
    mesh->SetVertices({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}});
    Object::Create("terrain")->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray({5, 5, -5}, {0, -1, 0}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 5, 5}, {0, -1, 0}), hit));
}

TEST_F(PickingTest, CollidersAtOneDistanceAnswerInTheOrderTheyWereEnabled) {
    // Three boxes in one place: equal distances keep the order of enabling, through removals and returns.
    struct Quiet : BoxCollider {
        void OnEnable() override {}
        void OnDisable() override {}
    };
    auto box = [](const char* name) {
        Object* o = Object::Create(name);
        o->GetTransform().SetPosition({0, 0, 5});
        return o->AddComponent<Quiet>();
    };
    Quiet* a = box("a");
    Quiet* b = box("b");
    Quiet* c = box("c");
    auto names = [] {
        Lines out;
        for (const RaycastHit& hit : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})))
            out.push_back(hit.object->Name());
        return out;
    };
    EXPECT_EQ(names(), (Lines{"a", "b", "c"}));
    b->SetEnabled(false);
    EXPECT_EQ(names(), (Lines{"a", "c"}));
    b->SetEnabled(true);
    EXPECT_EQ(names(), (Lines{"a", "c", "b"}));
    DestroyNow(&a->Owner());
    c->Owner().SetActive(false);
    EXPECT_EQ(names(), (Lines{"b"}));
    EXPECT_EQ(Physics::ColliderCount(), 1u);
    c->Owner().SetActive(true);
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), first));
    EXPECT_EQ(first.object->Name(), "b");
    EXPECT_EQ(names(), (Lines{"b", "c"}));
}
