#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "EngineTest.h"
#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A town-sized scene: thousands of entities, each a root with a sprite, a shadow sprite in a sorting group and a
// picking box, seen by the tilted town camera. The numbers are printed, not asserted: a loaded build machine must
// not fail the build, but a person comparing runs sees the cost of a frame's drawing and of a pick.
class TownScaleTimingTest : public EngineTest {
protected:
    static constexpr int kEntities = 5000;

    void SetUp() override {
        Screen::SetSize(720, 1280);
        Object* cameraObject = Object::Create("camera");
        cameraObject->GetTransform().SetPosition({-20, 25, -20});
        cameraObject->GetTransform().SetEulerAngles({35, 45, 0});
        camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(40);
        auto texture = std::make_shared<Texture>("unit", Image(8, 8));
        auto sprite = std::make_shared<Sprite>("unit", texture, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f), 8.0f);
        for (int i = 0; i < kEntities; ++i) {
            Object* entity = Object::Create("entity");
            entity->GetTransform().SetPosition({static_cast<float>(i % 70), 0, static_cast<float>(i / 70)});
            Object* body = Object::Create("body", entity);
            body->AddComponent<SpriteRenderer>()->SetSprite(sprite);
            body->AddComponent<BoxCollider>();
            Object* shadow = Object::Create("shadow", entity);
            shadow->AddComponent<SortingGroup>()->SetSortingOrder(-1);
            Object* blot = Object::Create("blot", shadow);
            blot->AddComponent<SpriteRenderer>()->SetSprite(sprite);
        }
    }

    template <class F>
    static double MillisecondsPer(int times, F&& f) {
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < times; ++i)
            f();
        std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
        return spent.count() / times;
    }

    Camera* camera = nullptr;
    SceneDrawer drawer;
    DrawList list;
};

}  // namespace

TEST_F(TownScaleTimingTest, FrameDrawingAndPickingCostIsPrinted) {
    drawer.Draw(runtime, list);  // warm: the buffers grow once
    ASSERT_EQ(drawer.LastDrawn().size(), 2u * kEntities);
    double frame = MillisecondsPer(20, [&] { drawer.Draw(runtime, list); });
    // A camera that sees none of them measures what finding and sorting the renderers costs by itself.
    camera->SetCullingMask(0);
    double unseen = MillisecondsPer(20, [&] { drawer.Draw(runtime, list); });
    camera->SetCullingMask(LayerMask::kEverything);
    // One more entity a frame: the hierarchy changes every frame.
    double growing = MillisecondsPer(20, [&] {
        Object::Create("coin")->AddComponent<SpriteRenderer>();
        drawer.Draw(runtime, list);
    });

    Object* terrain = Object::Create("terrain");
    auto mesh = std::make_shared<Mesh>("terrain");
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    constexpr int kCells = 64;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            vertices.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            int a = z * (kCells + 1) + x;
            triangles.insert(triangles.end(), {a, a + kCells + 1, a + 1, a + 1, a + kCells + 1, a + kCells + 2});
        }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    terrain->GetTransform().SetPosition({0, -1, 0});
    terrain->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    double pickTerrain = MillisecondsPer(20, [&] { Physics::Raycast(Ray({30, 50, 30}, {0, -1, 0}), hit); });
    double pickSky = MillisecondsPer(20, [&] { Physics::Raycast(Ray({-500, 50, -500}, {0, 1, 0}), hit); });

    std::printf("[ timing   ] %d entities, %zu renderers: frame drawing %.3f ms, unseen %.3f ms, growing %.3f ms\n",
                kEntities, drawer.LastDrawn().size(), frame, unseen, growing);
    std::printf("[ timing   ] pick through the terrain %.3f ms, pick past everything %.3f ms\n", pickTerrain, pickSky);
}
