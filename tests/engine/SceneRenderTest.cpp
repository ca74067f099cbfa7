/*
 * Runs engine frames on scenes built in code and checks what comes out: draw order, vertices and
 * draw commands, ray hits, physics steps, sound positions and loaded assets. The fixture hands its
 * drawer and draw list to the frame stages, so one runtime step fills both and a test reads them
 * afterwards. Sorting layers, layer names, asset caches and the audio catalogue are shared beyond
 * a single test, so teardown or the test's last lines clear them. The last two tests stand outside
 * the fixture and read their content from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Wait.h"

using namespace engine;

namespace {

// The sprite covers its whole texture, with the pivot at the centre and 100 pixels to a unit, so
// the default 10 pixels make a square 0.1 units wide. The border is given in pixels too.
std::shared_ptr<Sprite> Square(int pixels = 10, Vector4 border = {}) {
    auto texture = std::make_shared<Texture>("square", Image(pixels, pixels));
    return std::make_shared<Sprite>("square", texture,
                                    Rect(0, 0, static_cast<float>(pixels), static_cast<float>(pixels)),
                                    Vector2(0.5f, 0.5f), 100.0f, border);
}

// The drawer and list are declared before the camera object, so they are built first. The frame
// stages get their addresses, so both must live as long as a test steps frames.
class SceneRenderTest : public EngineTest {
protected:
    // The screen size and the camera at z = -10, looking towards positive z, are what the
    // distances and pixel positions in the tests are worked out from.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        FrameStages::Install(runtime, &drawer, &list);
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
    }
    // Layers defined by one test would otherwise still sort the sprites of the next.
    void TearDown() override { SortingLayers::Reset(); }

    // Each call builds its own sprite asset, so changing one object's sprite leaves the others
    // alone. The object gets its parent before its position.
    SpriteRenderer* AddSprite(const std::string& name, int order, Object* parent = nullptr, Vector3 at = {}) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(Square());
        r->SetSortingOrder(order);
        return r;
    }
    // Steps one frame, then names the owners of the renderers in the order they were drawn. Each
    // call moves time on by 1/60 second, so calling it twice means two frames.
    std::vector<std::string> Drawn() {
        runtime.Step(1.0f / 60.0f);
        std::vector<std::string> names;
        for (const Renderer* r : drawer.LastDrawn())
            names.push_back(r->Owner().Name());
        return names;
    }

    SceneDrawer drawer;
    DrawList list;
    Object* cameraObject = Object::Create("camera");
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(SceneRenderTest, SortingLayerOrderAndDistanceDecideDrawOrder) {
    // The names run from back to front, and are defined before any sprite is put on them.
    SortingLayers::Define({"Ground", "Default", "Top"});
    AddSprite("top", -100)->SetSortingLayerName("Top");
    AddSprite("ground", 100)->SetSortingLayerName("Ground");
    AddSprite("far", 0, nullptr, {0, 0, 5});
    AddSprite("near", 0, nullptr, {0, 0, 1});
    AddSprite("second", 1);
    // The layer outranks the order: "ground" comes first with 100 and "top" last with -100. On the
    // default layer order 0 precedes 1, and between equal orders the farther sprite goes first: 15
    // units from the camera, then 11.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ground", "far", "near", "second", "top"}));
}

TEST_F(SceneRenderTest, SortingGroupKeepsItsSubtreeTogether) {
    Object* house = Object::Create("house");
    house->AddComponent<SortingGroup>()->SetSortingOrder(5);
    AddSprite("roof", 100, house);
    AddSprite("wall", -100, house);
    AddSprite("tree", 4);
    AddSprite("bird", 6);
    // The group enters the scene's sorting as one item of order 5, between 4 and 6. The children's
    // -100 and 100 count only inside it; without the group the wall would be drawn first and the
    // roof last.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"tree", "wall", "roof", "bird"}));
}

TEST_F(SceneRenderTest, CamerasDrawWhatTheySeeInDepthOrder) {
    SpriteRenderer* hidden = AddSprite("disabled", 0);
    // A disabled component and an inactive object are two separate ways to keep a sprite from
    // being drawn, so both are tried.
    hidden->SetEnabled(false);
    AddSprite("inactive", 0)->Owner().SetActive(false);
    SpriteRenderer* ui = AddSprite("button", 0);
    ui->Owner().SetLayer(LayerMask::kUI);
    AddSprite("world", 0);
    // The two masks are complements, so each sprite is seen by exactly one camera and no name
    // turns up twice.
    camera->SetCullingMask(~LayerMask::Bit(LayerMask::kUI));
    Object* uiCameraObject = Object::Create("ui camera");
    auto* uiCamera = uiCameraObject->AddComponent<Camera>();
    uiCamera->SetCullingMask(LayerMask::Bit(LayerMask::kUI));
    // The higher depth makes this camera draw after the main one, which puts "button" behind
    // "world" in the list of names.
    uiCamera->SetDepth(1);
    // Clearing depth alone leaves the first camera's colours under the second camera's picture.
    uiCamera->SetClear(Camera::ClearFlags::DepthOnly);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"world", "button"}));
    EXPECT_EQ(Camera::Main(), camera);
    // A camera is current only while it draws, so none is left once the frame is over.
    EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(SceneRenderTest, SlicedSpriteKeepsItsBordersAndFlipsMirror) {
    auto* r = AddSprite("panel", 0);
    // At 100 pixels a unit a 10-pixel border is 0.1 units wide. It keeps that width while the
    // middle stretches to fill the size of 2 by 1, hence the edges at -1, -0.9, 0.9 and 1.
    r->SetSprite(Square(40, {10, 10, 10, 10}));
    r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    r->SetSize({2.0f, 1.0f});
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> idx;
    r->BuildGeometry(v, uv, idx);
    // Nine slices share a grid of 4 by 4 vertices, and nine quads of six indices make 54. The
    // check is fatal because the lines below index into the vertices.
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(idx.size(), 54u);
    const float xs[4] = {-1.0f, -0.9f, 0.9f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(v[static_cast<size_t>(i)].x, xs[i], 1e-5f);
    EXPECT_NEAR(uv[1].x, 0.25f, 1e-6f);  // the border's 10 of 40 pixels
    r->SetFlipX(true);
    // The same vectors are passed again and are refilled, not appended to. Flipping mirrors the
    // positions and leaves the texture coordinates: vertex 0 moves from x = -1 to 1 but keeps u =
    // 0.
    r->BuildGeometry(v, uv, idx);
    EXPECT_NEAR(v[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(uv[0].x, 0.0f, 1e-6f);
}

TEST_F(SceneRenderTest, UnchangedTextIsNotRenderedAgain) {
    Object* sign = Object::Create("sign");
    auto* text = sign->AddComponent<TextMesh>();
    text->SetText("Bakery");
    // Two frames with the same text must cost one render, so the count stays at 1.
    Drawn();
    Drawn();
    EXPECT_EQ(text->RenderCount(), 1);
    text->SetText("Bakery 2");
    Drawn();
    EXPECT_EQ(text->RenderCount(), 2);
    // The settings are changed through a returned reference, with no setter call to announce it,
    // so the text has to notice the difference by itself when the next frame comes.
    text->EditSettings().size = 30;
    Drawn();
    Drawn();
    EXPECT_EQ(text->RenderCount(), 3);
}

TEST_F(SceneRenderTest, MeshDrawsEverySubmeshWithItsMaterial) {
    Object* ground = Object::Create("ground");
    auto mesh = std::make_shared<Mesh>("two quads");
    // Vertices 0 to 3 form the quad of submesh 0, and 4 to 6 the single triangle of submesh 1.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->SetTriangles({4, 5, 6}, 1);
    ground->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = ground->AddComponent<MeshRenderer>();
    auto grass = std::make_shared<Material>("grass", nullptr, Color::Green());
    auto glow = std::make_shared<Material>("glow", nullptr, Color::White(), BlendMode::Additive);
    // A material belongs to the submesh with the same index: grass to 0, glow to 1.
    renderer->SetSharedMaterials({grass, glow});
    // Asking for the renderer's own material gives it a copy in place of the shared one, so the
    // shared grass keeps its alpha of 1.
    renderer->OwnMaterial().SetColor(Color(0, 1, 0, 0.5f));
    EXPECT_EQ(grass->GetColor().a, 1.0f);
    Drawn();
    // The camera's clear and the first submesh share one flat-colour run; the additive submesh needs its own.
    ASSERT_EQ(list.Commands().size(), 2u);
    // Six indices for the clear and six for the quad.
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[1].blend, BlendMode::Additive);
    EXPECT_EQ(list.Commands()[1].indexCount, 3u);
    // Index 6 is the first one after the clear's six, so it points at a vertex of the quad. Alpha
    // 0.5 times 255 is 127.5, stored as 128, which shows that the renderer's own material was
    // used.
    EXPECT_EQ(list.Vertices()[static_cast<size_t>(list.Indices()[6])].color.a, 128);
}

TEST_F(SceneRenderTest, RayThroughAScreenPointHitsTheNearestColliderOnTheLayer) {
    LayerMask::Define(8, "Clickable");
    LayerMask::Define(10, "Area");
    // The boxes stand in one line along z and differ in depth and layer, so a single ray can tell
    // them apart. They are triggers, which rays are expected to hit as well.
    auto box = [&](const char* name, float z, int layer) {
        Object* o = Object::Create(name);
        o->GetTransform().SetPosition({2, 1, z});
        o->SetLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetTrigger(true);
        return c;
    };
    box("far", 6, 8);
    box("near", 3, 8);
    box("area", 1, 10);
    // This box lies nearer than "near" on the same layer, so it would win the first ray if
    // disabled colliders counted.
    box("off", 2, 8)->SetEnabled(false);
    Vector3 screen = camera->WorldToScreenPoint({2, 1, 0});
    // Going from world to screen and back must give a ray through the same x and y, whatever depth
    // the screen point carries.
    Ray ray = camera->ScreenPointToRay(screen);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 500.0f, LayerMask::GetMask({"Clickable"})));
    EXPECT_EQ(hit.object->Name(), "near");
    // The box is one unit deep around z = 3, so its front face is at 2.5, which is 12.5 units from
    // the camera and out of reach of the ray of length 12 below.
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 500.0f, LayerMask::GetMask({"Clickable", "Area"})));
    EXPECT_EQ(hit.object->Name(), "area");
    // The hits come back nearest first, so "far" is the second.
    auto all = Physics::RaycastAll(ray, 500.0f, LayerMask::GetMask({"Clickable"}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].object->Name(), "far");
    // Too short to reach the near box.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 12.0f, LayerMask::GetMask({"Clickable"})));
    // Beside the boxes, nothing.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({10, 10, 0}), hit));
    // The fixture's teardown resets sorting layers only, so the layer names defined here are
    // removed by hand.
    LayerMask::Reset();
}

TEST_F(SceneRenderTest, TurnedAndScaledBoxAndTerrainMeshAreHit) {
    Object* o = Object::Create("turned");
    o->GetTransform().SetPosition({0, 0, 5});
    o->GetTransform().SetEulerAngles({0, 45, 0});
    o->GetTransform().SetLocalScale({2, 2, 2});
    o->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    // Scale 2 gives a half width of 1, and a turn of 45 degrees brings a corner forward by the
    // square root of 2. The hit is therefore at 15 - 1.41421, where an unturned box would be hit
    // at 14.
    EXPECT_NEAR(hit.distance, 15.0f - 1.41421f, 1e-3f);  // the box's corner points at the ray
    // The turned box reaches only 1.414 to the side, so a ray at x = 1.5 passes it.
    EXPECT_FALSE(Physics::Raycast(Ray({1.5f, 0, -10}, {0, 0, 1}), hit));

    Object* terrain = Object::Create("terrain");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    terrain->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    // The collider is given no mesh of its own; it takes the one in the object's mesh filter.
    terrain->AddComponent<MeshCollider>();
    // The point x = 3, z = 4 lies in the second triangle, where z is greater than x, so a collider
    // that tested only the first would miss. The box is clear of this ray.
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, 4}, {0, -1, 0}), hit, 100.0f, LayerMask::Bit(0)));
    EXPECT_EQ(hit.object, terrain);
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
}

TEST_F(SceneRenderTest, WheelBehavioursSpinTheObjectBeforeTheFramesCallbacks) {
    Object* wheel = Object::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0.0f);
    auto* axle = wheel->AddComponent<HingeJoint2D>();
    axle->SetMotorSpeed(360.0f);
    axle->SetMaxMotorTorque(1000.0f);
    axle->SetUseMotor(true);
    int steps = 0;
    // A coroutine lambda's captures live in the lambda object and not in the coroutine's frame, so
    // the lambda has to outlast each resumption. That is why it is wrapped when the routine
    // starts.
    auto counting = [&]() -> Routine {
        for (;;) {
            co_await Wait::On(Physics2D::Stepped());
            ++steps;
        }
    };
    wheel->AddComponent<SpriteRenderer>()->StartRoutine(Keep(counting));
    for (int i = 0; i < 30; ++i)
        runtime.Step(1.0f / 30.0f);  // one second in 50 physics steps
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(body->AngularVelocity(), 360.0f, 1.0f);
    float z = wheel->GetTransform().EulerAngles().z;
    // The body's angle can run past a full turn while the transform's is compared within one, so
    // whole turns are taken off first: 365 becomes 5.
    EXPECT_NEAR(z, body->Rotation() - 360.0f * std::floor(body->Rotation() / 360.0f), 0.05f);
    // Turning the object by hand is taken in by the body before the next step.
    axle->SetUseMotor(false);
    body->SetAngularVelocity(0.0f);
    wheel->GetTransform().SetEulerAngles({0, 0, 90});
    // One physics step lasts 0.02 seconds, 50 to the second, so this runs a single one.
    runtime.Step(0.02f);
    // Adding ten full turns keeps the remainder positive for a negative angle: -270 becomes 3330,
    // which leaves 90.
    EXPECT_NEAR(std::fmod(body->Rotation() + 3600.0f, 360.0f), 90.0f, 0.5f);
    // The endless routine refers to the local step counter, so its object goes while that counter
    // still exists.
    DestroyNow(wheel);
}

TEST_F(SceneRenderTest, AttachedSoundStaysWhereItsObjectWasDestroyed) {
    AudioSystem& audio = AudioSystem::Main();
    audio.AddCategory("SFX");
    // The clip lasts ten seconds, so the two steps of 0.1 cannot end it and the sound is still
    // playing at the last check.
    audio.AddItem("SFX", {"hum", std::make_shared<AudioClip>("hum", "", 10.0f)});
    Object* cart = Object::Create("cart");
    cart->GetTransform().SetPosition({1, 2, 3});
    SoundHandle h = audio.PlayAttached("hum", *cart);
    cart->GetTransform().SetPosition({4, 5, 6});
    runtime.Step(0.1f);
    EXPECT_EQ(audio.Position(h), Vector3(4, 5, 6));
    DestroyNow(cart);
    runtime.Step(0.1f);
    // With nothing left to follow, the sound keeps the position it took from the cart in the frame
    // before.
    EXPECT_EQ(audio.Position(h), Vector3(4, 5, 6));
    EXPECT_TRUE(audio.IsPlaying(h));
    audio.ClearCatalogue();
}

TEST_F(SceneRenderTest, TightSpriteDrawsItsOutlineNotItsBox) {
    auto texture = std::make_shared<Texture>("atlas", Image(100, 100));
    auto sprite = std::make_shared<Sprite>("leaf", texture, Rect(20, 20, 40, 40), Vector2(0.5f, 0.5f), 10.0f);
    // The capture has to be in place before the outline is set, because the warning is logged
    // during that call.
    LogCapture log;
    // Points are fractions of the whole texture, not of the sprite's rectangle. The second
    // triangle names point 7 of an outline with three points, so it is dropped and the first one
    // stays.
    sprite->SetOutline({{0.2f, 0.2f}, {0.6f, 0.2f}, {0.4f, 0.6f}}, {0, 1, 2, 0, 1, 7});
    EXPECT_TRUE(log.Contains("outline triangles outside the outline were dropped"));
    auto* r = AddSprite("leaf", 0);
    r->SetSprite(sprite);
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> idx;
    r->BuildGeometry(v, uv, idx);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(idx, (std::vector<int>{0, 1, 2}));
    // (0.2, 0.2) of a 100-pixel texture is the rectangle's lower-left corner: -2 units from the centre pivot.
    EXPECT_NEAR(v[0].x, -2.0f, 1e-5f);
    EXPECT_NEAR(v[0].y, -2.0f, 1e-5f);
    EXPECT_NEAR(v[2].y, 2.0f, 1e-5f);
    EXPECT_EQ(uv[1], Vector2(0.6f, 0.2f));
}

TEST_F(SceneRenderTest, ASpritesKeptGeometryFollowsWhatItIsBuiltFrom) {
    // 128 pixels a unit (1,280 pixels over ten units); a 10-pixel square at 100 pixels a unit is 12.8 pixels wide.
    SpriteRenderer* r = AddSprite("crate", 0, nullptr, {1, 0, 0});
    // Draws a frame and returns x and y of the first of the last `count` vertices, then the total
    // number. The sprite is drawn last, so its vertices end the list: 4 for a plain quad, 16 when
    // sliced, 3 for the tight outline.
    auto lastX = [&](size_t count) {
        Drawn();
        const auto& v = list.Vertices();
        // A fatal gtest assertion returns without a value, which a lambda with a result does not
        // allow, so this check is a non-fatal one.
        EXPECT_GE(v.size(), count);
        return std::vector<float>{v[v.size() - count].x, v[v.size() - count].y, static_cast<float>(v.size())};
    };
    const std::vector<float> plain = lastX(4);
    EXPECT_NEAR(plain[0], 360.0f + 128.0f - 6.4f, 1e-3f);
    EXPECT_NEAR(plain[1], 640.0f + 6.4f, 1e-3f);
    EXPECT_NEAR(lastX(4)[0], plain[0], 1e-6f);  // an unchanged frame draws the same

    // From here one thing changes per frame, so geometry kept from the frame before shows up as a
    // wrong number. The flip stays on, which is why half the width is added from now on.
    r->SetFlipX(true);
    EXPECT_NEAR(lastX(4)[0], 360.0f + 128.0f + 6.4f, 1e-3f);
    r->GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(lastX(4)[0], 360.0f + 6.4f, 1e-3f);
    // Twenty pixels are 0.2 units or 25.6 screen pixels, half of which is 12.8.
    r->SetSprite(Square(20));
    EXPECT_NEAR(lastX(4)[0], 360.0f + 12.8f, 1e-3f);
    r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    r->SetSize({1.0f, 1.0f});
    EXPECT_NEAR(lastX(16)[0], 360.0f + 64.0f, 1e-3f);
    r->SetSize({0.5f, 1.0f});
    EXPECT_NEAR(lastX(16)[0], 360.0f + 32.0f, 1e-3f);

    r->SetDrawMode(SpriteRenderer::DrawMode::Simple);
    const float before = lastX(4)[2];
    // The renderer is not touched here. It must notice that the sprite it already holds has
    // changed, and the total then drops by one vertex, from four to three.
    r->GetSprite()->SetOutline({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}}, {0, 1, 2});  // the same sprite, now tight
    EXPECT_EQ(lastX(3)[2], before - 1.0f);
}

TEST_F(SceneRenderTest, TrailKeepsTheLastSecondsOfItsPath) {
    Object* pointer = Object::Create("pointer");
    auto* trail = pointer->AddComponent<TrailRenderer>();
    // With steps of 0.1 the points are 0, 0.1, 0.2, 0.3 and 0.4 seconds old at the end. A limit of
    // 0.45 lies between two steps, so rounding cannot decide whether a point counts.
    trail->SetTime(0.45f);
    for (int i = 0; i < 10; ++i) {
        pointer->GetTransform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
        runtime.Step(0.1f);
    }
    // Points older than the trail's time are gone: the last five frames' points remain.
    EXPECT_EQ(trail->PointCount(), 5u);
    pointer->SetActive(false);
    EXPECT_EQ(trail->PointCount(), 0u);
}

TEST_F(SceneRenderTest, ATrailSwitchedOffAddsNoPointsAndLetsTheOldOnesFade) {
    Object* pointer = Object::Create("pointer");
    auto* trail = pointer->AddComponent<TrailRenderer>();
    trail->SetTime(0.45f);
    float x = 0.0f;
    const auto moveAndStep = [&] {
        x += 0.5f;
        pointer->GetTransform().SetPosition({x, 0, 0});
        runtime.Step(0.1f);
    };
    for (int i = 0; i < 3; ++i)
        moveAndStep();
    EXPECT_EQ(trail->PointCount(), 3u);
    // The three points are then 0.1 to 0.3 seconds old after one step, so they all remain. Four
    // steps later the newest is 0.5 seconds old and past the limit of 0.45.
    trail->SetEmitting(false);
    moveAndStep();
    EXPECT_EQ(trail->PointCount(), 3u) << "moving on adds nothing";
    for (int i = 0; i < 4; ++i)
        moveAndStep();
    EXPECT_EQ(trail->PointCount(), 0u) << "even the newest point aged out";
    trail->SetEmitting(true);
    moveAndStep();
    EXPECT_EQ(trail->PointCount(), 1u);
}

TEST_F(SceneRenderTest, FacingRotationKeepsPitchAndYawWithoutRoll) {
    // The roll of 20 degrees is the part that must vanish, while 30 and 45 come through unchanged.
    cameraObject->GetTransform().SetEulerAngles({30, 45, 20});
    Vector3 e = camera->FacingRotation().EulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.y, 45.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 1e-3f);
}

TEST(LayerSettingsTest, TheMainSceneNamesTheGamesLayersBeforeItsRenderersAskForThem) {
    ResourceLoader shipped{TOWN_CONTENT_DIR};
    ResourceScope resources{shipped};
    Runtime runtime;
    SceneLoader loader;
    // Capturing starts before the load, so any line logged while the scene is read fails the test.
    LogCapture log;
    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(LayerMask::NameToLayer("Clickable"), 8);
    EXPECT_EQ(LayerMask::GetMask({"Clicker", "Area"}), LayerMask::Bit(9) | LayerMask::Bit(10));
    EXPECT_EQ(LayerMask::NameToLayer("UI"), LayerMask::kUI);
    auto* backdrop = runtime.Find("Backdrop")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(backdrop->SortingLayerName(), "Background");
    // Ids only identify layers. Their values carry the order, so the comparison goes through
    // those.
    EXPECT_LT(SortingLayers::ValueOf(backdrop->SortingLayerId()),
              SortingLayers::ValueOf(SortingLayers::IdOf("Default")));
    // There is no fixture teardown here to undo the layers that the scene defined.
    LayerMask::Reset();
    SortingLayers::Reset();
}

TEST(RenderAssetsTest, SpriteMeshAndMaterialFilesBecomeSharedAssets) {
    ResourceLoader fixtures{std::string(TOWN_FIXTURES_DIR) + "/content"};
    ResourceScope resources{fixtures};
    // Assets are cached by path, so anything kept from an earlier test is dropped before the
    // fixture content is read.
    RenderAssets::Clear();
    auto leaf = RenderAssets::SpriteAt("sprites/leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->TextureRect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(leaf->Pivot(), Vector2(0, 0));
    EXPECT_EQ(leaf->Size(), Vector2(1, 1));
    EXPECT_TRUE(leaf->IsTight());
    // A path with or without its extension leads to the same object, not to an equal copy.
    EXPECT_EQ(RenderAssets::SpriteAt("sprites/leaf.json"), leaf);
    EXPECT_EQ(RenderAssets::SpriteAt("art/house.png")->TextureRect(), Rect(0, 0, 64, 64));
    // The leaf is a 32-pixel part of the house image and shares its texture with the sprite made
    // from the whole image.
    EXPECT_EQ(leaf->GetTexture(), RenderAssets::TextureAt("art/house.png"));

    LogCapture log;
    auto glow = RenderAssets::MaterialAt("materials/glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Blend(), BlendMode::Additive);
    // The swap yields the material's variant of that name as another asset and leaves the first as
    // it is.
    auto gray = MaterialLibrary::Main().Swap(glow, "grayscale");
    ASSERT_NE(gray, glow);
    EXPECT_EQ(gray->Name(), "GlowGray");
    // The grey one names the first as its own variant: that loop is refused, not followed for ever.
    EXPECT_TRUE(log.Contains("is its own variant"));
    EXPECT_EQ(RenderAssets::SpriteAt("sprites/broken"), nullptr);
    EXPECT_EQ(RenderAssets::SpriteAt("sprites/missing"), nullptr);
    EXPECT_TRUE(log.Contains("no sprite at sprites/missing"));
    MaterialLibrary::Main().Clear();
    RenderAssets::Clear();
}
