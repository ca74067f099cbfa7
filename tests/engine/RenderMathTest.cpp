#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Plane.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawSorter.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/OrthoProjection.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SortingLayers.h"

using namespace engine;

namespace {

OrthoProjection TownCamera(int width, int height, float pitch) {
    OrthoProjection p;
    p.rotation = Quaternion::Euler(pitch, 45.0f, 0.0f);
    p.position = Vector3(-20.0f, 25.0f, -20.0f);
    p.size = 6.0f;
    p.screenWidth = width;
    p.screenHeight = height;
    return p;
}

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(OrthoProjectionTest, WorldToScreenToWorldRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {3.5f, 0, -2.25f}, {-7, 4, 11}, {0.1f, -3, 0.2f}};
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        for (float pitch : {30.0f, 60.0f}) {
            OrthoProjection cam = TownCamera(w, h, pitch);
            for (Vector3 p : points) {
                Vector3 screen = cam.WorldToScreen(p);
                ExpectNear(cam.ScreenToWorld(screen), p, 2e-3f);
                // The ray through the point's screen position passes through the point itself.
                Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
                Vector3 off = p - ray.origin;
                Vector3 across = off - ray.direction * Vector3::Dot(off, ray.direction);
                EXPECT_LT(across.Magnitude(), 2e-3f) << w << "x" << h << " pitch " << pitch;
            }
        }
    }
}

TEST(OrthoProjectionTest, FramingFollowsSizeAspectAndViewport) {
    OrthoProjection cam = TownCamera(720, 1280, 30.0f);
    ExpectNear(cam.WorldToScreen(cam.position + cam.Forward() * 10.0f), {360.0f, 640.0f, 10.0f}, 1e-3f);
    Vector3 up = cam.rotation * Vector3::Up();
    Vector3 right = cam.rotation * Vector3::Right();
    EXPECT_NEAR(cam.WorldToScreen(cam.position + up * cam.size).y, 1280.0f, 1e-2f);
    EXPECT_NEAR(cam.WorldToScreen(cam.position + right * cam.size * cam.Aspect()).x, 720.0f, 1e-2f);
    // A camera drawing on the right half of the screen maps its own centre to the middle of that half.
    cam.viewport = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_NEAR(cam.WorldToScreen(cam.position).x, 540.0f, 1e-3f);
    EXPECT_NEAR(cam.WorldToViewport(cam.position).x, 0.5f, 1e-6f);
}

TEST(OrthoProjectionTest, RayThroughTheScreenCentreMeetsTheGround) {
    OrthoProjection cam;
    cam.rotation = Quaternion::Euler(45.0f, 0.0f, 0.0f);
    cam.position = Vector3(0.0f, 10.0f, -10.0f);
    Plane ground(Vector3::Up(), Vector3::Zero());
    Ray ray = cam.ViewportPointToRay({0.5f, 0.5f});
    float enter = 0.0f;
    ASSERT_TRUE(ground.Raycast(ray, enter));
    ExpectNear(ray.GetPoint(enter), {0.0f, 0.0f, 0.0f}, 1e-3f);
    // Looking away from the plane gives the signed distance behind the origin and no hit.
    Ray away(Vector3(0, 5, 0), Vector3::Up());
    EXPECT_FALSE(ground.Raycast(away, enter));
    EXPECT_NEAR(enter, -5.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::Right()), enter));
    EXPECT_EQ(enter, 0.0f);
}

TEST(DrawSorterTest, LayerThenOrderThenDistanceThenSceneOrder) {
    DrawSorter sorter;
    // Each renderer's expected place is written beside it.
    std::vector<DrawSorter::Key> keys = {{1, 0, 0.0f, -1, 0},    // 5: a later layer beats any order
                                         {0, 3, 0.0f, -1, 1},    // 4
                                         {0, 0, 10.0f, -1, 2},   // 0: farther first
                                         {0, 0, 2.0f, -1, 3},    // 2
                                         {0, 0, 2.0f, -1, 4},    // 3: ties keep the scene order
                                         {0, 0, 5.0f, -1, 5},    // 1
                                         {0, -1, 0.0f, -1, 6}};  // first of all, by order
    const auto& order = sorter.Sort(keys, {});
    EXPECT_EQ(order, (std::vector<int>{6, 2, 5, 3, 4, 1, 0}));
    // The same keys again give the same order; any key changed in place, however slightly, sorts afresh.
    EXPECT_EQ(sorter.Sort(keys, {}), (std::vector<int>{6, 2, 5, 3, 4, 1, 0}));
    keys[3].distance = 1.5f;
    EXPECT_EQ(sorter.Sort(keys, {}), (std::vector<int>{6, 2, 5, 4, 3, 1, 0}));
    keys[0].layer = -1;
    EXPECT_EQ(sorter.Sort(keys, {}), (std::vector<int>{0, 6, 2, 5, 4, 3, 1}));
}

TEST(DrawSorterTest, SortingGroupDrawsItsSubtreeAsOneUnit) {
    DrawSorter sorter;
    // Group 0 (order 5) holds renderers 1 and 2 and the nested group 1 (order -50), which holds renderer 3.
    std::vector<DrawSorter::Key> groups = {{0, 5, 0.0f, -1, 1}, {0, -50, 0.0f, 0, 4}};
    std::vector<DrawSorter::Key> renderers = {
        {0, 4, 0.0f, -1, 0},   // before the group
        {0, 100, 0.0f, 0, 2},  // inside: its order counts only among the group's members
        {0, -100, 0.0f, 0, 3},
        {0, 0, 0.0f, 1, 5},    // inside the nested group, which sorts first within group 0
        {0, 6, 0.0f, -1, 6}};  // after the group although its order is below 100
    const auto& order = sorter.Sort(renderers, groups);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1, 4}));
    // Raising the group's order above 6 moves the whole unit past renderer 4.
    groups[0].order = 7;
    EXPECT_EQ(sorter.Sort(renderers, groups), (std::vector<int>{0, 4, 2, 3, 1}));
}

TEST(SortingLayersTest, DefinedOrderDecidesRankAndNamesResolve) {
    SortingLayers::Define({"Ground", "Default", "Units", "UI"});
    EXPECT_EQ(SortingLayers::IdOf("Default"), SortingLayers::kDefaultId);
    EXPECT_LT(SortingLayers::ValueOf(SortingLayers::IdOf("Ground")), SortingLayers::ValueOf(0));
    EXPECT_GT(SortingLayers::ValueOf(SortingLayers::IdOf("UI")), SortingLayers::ValueOf(SortingLayers::IdOf("Units")));
    EXPECT_EQ(SortingLayers::IdOf("Missing"), -1);
    EXPECT_EQ(SortingLayers::ValueOf(999), SortingLayers::ValueOf(0));
    EXPECT_EQ(SortingLayers::NameOf(SortingLayers::IdOf("Units")), "Units");
    SortingLayers::Reset();
    EXPECT_EQ(SortingLayers::IdOf("Units"), -1);
}

TEST(MaterialLibraryTest, SwapsByVariantFromAnyMemberOfASet) {
    MaterialLibrary lib;
    auto sprite = std::make_shared<Material>("Sprite");
    auto additive = std::make_shared<Material>("SpriteAdditive", nullptr, Color::White(), BlendMode::Additive);
    auto gray = std::make_shared<Material>("Grayscale");
    lib.Add(sprite);
    lib.Add(additive);
    lib.AddVariant(sprite, "additive", additive);
    lib.AddVariant(sprite, "grayscale", gray);
    EXPECT_EQ(lib.Find("Sprite"), sprite);
    EXPECT_EQ(lib.Swap(sprite, "additive"), additive);
    EXPECT_EQ(lib.Swap(additive, "normal"), sprite);
    EXPECT_EQ(lib.Swap(additive, "grayscale"), gray);
    EXPECT_EQ(lib.Swap(sprite, "ice"), sprite);
    auto stranger = std::make_shared<Material>("Other");
    EXPECT_EQ(lib.Swap(stranger, "additive"), stranger);
    LogCapture log;
    EXPECT_EQ(lib.Find("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("no material named Nope"));
    // An instance is its own material: changing its colour leaves the shared one alone.
    auto instance = sprite->Clone();
    instance->SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(sprite->GetColor().a, 1.0f);
}

TEST(MeshTest, TrianglesOutsideTheVerticesAreRefused) {
    Mesh mesh("quad");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}});
    EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
    EXPECT_TRUE(mesh.SetTriangles({0, 2, 3}, 1));
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    LogCapture log;
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}, 0));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}, 0));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, -1));
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(mesh.Triangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mesh.Triangles(7).empty());
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 1, 2));
}

TEST(MeshTest, NormalsSumTheFacesOfEverySubmeshAtEachVertex) {
    Mesh mesh("corner");
    // A floor facing up and a wall facing +x, meeting along the edge from vertex 0 to vertex 1.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(mesh.SetTriangles({0, 3, 1}, 1));
    const uint32_t version = mesh.Version();
    mesh.RecalculateNormals();
    EXPECT_NE(mesh.Version(), version);
    const float d = 1.0f / std::sqrt(2.0f);
    const std::vector<Vector3> expected = {{d, d, 0}, {d, d, 0}, Vector3::Up(), {1, 0, 0}, Vector3::Up()};
    ASSERT_EQ(mesh.Normals().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_LT((mesh.Normals()[i] - expected[i]).Magnitude(), 1e-6f) << i;
    // Triangles left behind by fewer vertices count for nothing.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}});
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.Normals(), (std::vector<Vector3>{Vector3::Up(), Vector3::Up()}));
    mesh.Clear();
    EXPECT_TRUE(mesh.Normals().empty());
}

TEST(MeshTest, TangentsFollowUAndCarryTheSideOfV) {
    Mesh mesh("quad");
    // A floor quad whose U runs along +x; the second copy mirrors V, the third has no texture direction at all.
    mesh.SetVertices(
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    ASSERT_TRUE(mesh.SetTriangles({0, 2, 1, 3, 5, 4, 6, 7, 8}));
    const uint32_t version = mesh.Version();
    mesh.RecalculateTangents();
    EXPECT_NE(mesh.Version(), version);
    // Normals came first, since there were none.
    ASSERT_EQ(mesh.Normals().size(), 9u);
    ASSERT_EQ(mesh.Tangents().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const Vector4 t = mesh.Tangents()[static_cast<size_t>(i)];
        EXPECT_LT((t.XYZ() - Vector3(1, 0, 0)).Magnitude(), 1e-6f) << i;
        // cross(up, +x) is -z, against V's +z on the first copy.
        EXPECT_EQ(t.w, i < 3 ? -1.0f : 1.0f) << i;
    }
    // A wall along x takes the z axis when it has nothing better.
    mesh.SetNormals(std::vector<Vector3>(9, Vector3(1, 0, 0)));
    mesh.SetUV({});
    mesh.RecalculateTangents();
    EXPECT_EQ(mesh.Tangents()[0], Vector4(0, 0, 1, 1));
    mesh.Clear();
    EXPECT_TRUE(mesh.Tangents().empty());
}

TEST(RenderContextTest, UntexturedTrianglesCarryNoTextureCoordinates) {
    DrawList list;
    const OrthoProjection projection = TownCamera(100, 100, 90.0f);
    RenderContext context(list, projection);
    const std::vector<Vector3> corners = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const std::vector<Vector2> uvs = {{0, 0}, {7.5f, 0}, {7.5f, 1}};
    const std::vector<int> indices = {0, 1, 2};
    context.Triangles(nullptr, BlendMode::Normal, Matrix4x4::Identity(), corners, uvs, {}, Color32(255, 255, 255, 255),
                      indices);
    Texture texture("t", Image(1, 1));
    context.Triangles(&texture, BlendMode::Normal, Matrix4x4::Identity(), corners, uvs, {}, Color32(255, 255, 255, 255),
                      indices);
    ASSERT_EQ(list.Vertices().size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Vertices()[i].u, 0.0f) << i;
        EXPECT_EQ(list.Vertices()[i].v, 0.0f) << i;
    }
    EXPECT_EQ(list.Vertices()[4].u, 7.5f);
}

TEST(DrawListTest, RunsWithTheSameStateMerge) {
    DrawList list;
    Texture a("a", Image(1, 1)), b("b", Image(1, 1));
    for (const Texture* t : {&a, &a, &b}) {
        list.Begin(t, BlendMode::Normal);
        int v = list.AddVertex({});
        list.AddVertex({});
        list.AddVertex({});
        list.AddTriangle(v, v + 1, v + 2);
    }
    list.Begin(&b, BlendMode::Additive);
    list.Begin(&b, BlendMode::Normal);  // the empty additive run is dropped
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].indexCount, 6u);
    EXPECT_EQ(list.Commands()[1].texture, &b);
    EXPECT_EQ(list.Commands()[2].indexCount, 0u);
}
