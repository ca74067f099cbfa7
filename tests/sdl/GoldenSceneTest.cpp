/*
 * Builds a small scene in code, draws it once with the software renderer and compares the pixels
 * with a committed picture. The runtime is never stepped: the drawer walks the scene as built and
 * fills a list, which is then shot off screen. The test renders everything a second time from
 * scratch and expects equal images, so that a mismatch with the picture points to a change in
 * drawing and not to chance.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/support/GoldenPicture.h"

using namespace engine;

namespace {

constexpr int kWidth = 180, kHeight = 320;
const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_scene.png";

// A small tilted scene with one of each kind of drawing: clear colour, sprites (one sliced, one mirrored),
// a mesh with a coloured and an additive submesh, world text with markup, and a line.
Image RenderScene() {
    // Object::Create is not told which runtime to use, so this one has to stand before the first
    // object is made.
    Runtime runtime;
    Screen::SetSize(kWidth, kHeight);
    Object* cameraObject = Object::Create("camera");
    // Six up, six back and tilted by 45 degrees, the camera looks straight at the origin. The size
    // of 3 is half the view's height, so 6 units fill 320 pixels, about 53 pixels to a unit. The
    // view is then 3.375 units wide, and the ground's left and right corners at -2 and 2 fall
    // outside it.
    cameraObject->GetTransform().SetPosition({0, 6, -6});
    cameraObject->GetTransform().SetEulerAngles({45, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(3);
    camera->SetBackground(Color(0.6f, 0.8f, 0.95f));

    Object* ground = Object::Create("ground");
    auto mesh = std::make_shared<Mesh>("ground");
    // The first four vertices are the ground's diamond. The last three are the glow's triangle,
    // lifted by 0.01 so that it does not lie in the same plane.
    mesh->SetVertices(
        {{0, 0, -2}, {2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {-0.6f, 0.01f, -1.4f}, {0.6f, 0.01f, -1.4f}, {0, 0.01f, -0.5f}});
    mesh->SetColors({{120, 200, 90, 255},
                     {90, 170, 70, 255},
                     {70, 150, 60, 255},
                     {100, 190, 80, 255},
                     {255, 255, 255, 255},
                     {255, 255, 255, 255},
                     {255, 255, 255, 255}});
    // All three triangles wind the same way, so they face up together. The last argument is the
    // submesh, which picks the material at the same index below: 0 is grass, 1 is glow.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    mesh->SetTriangles({4, 6, 5}, 1);
    ground->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetSharedMaterials(
        {std::make_shared<Material>("grass"),
         std::make_shared<Material>("glow", nullptr, Color(0.3f, 0.2f, 0.0f), BlendMode::Additive)});
    // Below the title's 1 and the rope's 2, so the ground is drawn beneath them whatever their
    // depth.
    groundRenderer->SetSortingOrder(-1);

    auto house = Sprite::FromTexture(Texture::Load(TOWN_FIXTURES_DIR "/render/house.png"));
    Object* left = Object::Create("house");
    left->GetTransform().SetPosition({-0.8f, 0.6f, 0});
    // The same tilt as the camera's, so the sprite faces it squarely and is not foreshortened.
    left->GetTransform().SetEulerAngles({45, 0, 0});
    left->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    left->AddComponent<SpriteRenderer>()->SetSprite(house);
    Object* right = Object::Create("mirrored house");
    right->GetTransform().SetPosition({1.0f, 0.4f, -0.5f});
    right->GetTransform().SetEulerAngles({45, 0, 0});
    right->GetTransform().SetLocalScale({-1, 1, 1});
    auto* tinted = right->AddComponent<SpriteRenderer>();
    tinted->SetSprite(house);
    tinted->SetColor(Color(1, 0.8f, 0.8f, 0.85f));

    auto panelTexture = std::make_shared<Texture>("panel", [] {
        Image p(12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Leaves a border 3 pixels wide around a 6 by 6 middle, x and y from 3 to 8,
                // matching the sprite's slicing borders of 3.
                bool edge = x < 3 || y < 3 || x > 8 || y > 8;
                uint8_t* px = p.At(x, y);
                px[0] = edge ? 90 : 250, px[1] = edge ? 60 : 235, px[2] = edge ? 30 : 200, px[3] = 255;
            }
        return p;
    }());
    panelTexture->SetFilter(Texture::Filter::Point);
    Object* panel = Object::Create("panel");
    // Equal steps in y and z run along the camera's up direction: the panel moves about 2.05 units
    // up the screen and keeps its distance.
    panel->GetTransform().SetPosition({0, 1.45f, 1.45f});
    panel->GetTransform().SetEulerAngles({45, 0, 0});
    auto* sliced = panel->AddComponent<SpriteRenderer>();
    // At 40 pixels a unit the whole sprite would be 0.3 units wide. Slicing stretches it to 3.0 by
    // 0.9 while its borders stay 3 / 40 = 0.075 units, about 4 pixels on screen.
    sliced->SetSprite(std::make_shared<Sprite>("panel", panelTexture, Rect(0, 0, 12, 12), Vector2(0.5f, 0.5f), 40.0f,
                                               Vector4(3, 3, 3, 3)));
    sliced->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    sliced->SetSize({3.0f, 0.9f});
    auto* title = panel->AddComponent<TextMesh>();
    title->SetText("Town <color=#C04020>2</color>");
    title->EditSettings().size = 22;
    title->EditSettings().color = Color32(40, 30, 20, 255);
    title->EditSettings().alignment = TextRenderer::Alignment::MiddleCenter;
    // The camera shows 6 units over the picture's height, so one pixel of text covers one pixel of
    // the picture.
    title->SetPixelsPerUnit(kHeight / 6.0f);
    title->SetSortingOrder(1);

    Object* rope = Object::Create("rope");
    auto* line = rope->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0.2f, -1.5f}, {-1, 1.2f, -1.5f}, {1, 1.0f, -1.8f}});
    line->SetWidth(0.08f, 0.02f);
    line->SetColors(Color(0.4f, 0.2f, 0.1f), Color(0.9f, 0.6f, 0.2f));
    line->SetSortingOrder(2);

    SceneDrawer drawer;
    DrawList list;
    drawer.Draw(runtime, list);
    Image shot = ShootOffscreen(list, kWidth, kHeight);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    return shot;
}

}  // namespace

TEST(GoldenSceneTest, SoftwareRendererMatchesTheCommittedPicture) {
    Image shot = RenderScene();
    ASSERT_EQ(shot.Width(), kWidth);
    // The same scene twice gives the same bytes: nothing in drawing depends on timing or memory layout.
    EXPECT_TRUE(RenderScene() == shot);

    ExpectMatchesGolden(shot, kGolden, "golden_scene");
}
