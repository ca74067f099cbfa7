/*
 * Runs the floating hand, arrow and frame pointers against a started town world instead of bare
 * objects. The fixture places a fountain and an owner object, and the tests then call the static
 * FloatingGUI functions and read the result back through FloatingGUI::Get for that owner. The
 * checks cover the scene pool's idle counts, the offset used for an entity, and the frame's
 * rectangle compared with a projection worked out independently here. The pointer registry is
 * static, so it is emptied around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/anim/TweenAlpha.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIImage.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/EntityDatabase.h"
#include "gui/GUIManager.h"
#include "gui/markers/FloatingElement.h"
#include "gui/markers/FloatingFrame.h"
#include "gui/markers/FloatingGUI.h"
#include "scripting/tutorial/TutorialArrow.h"
#include "scripting/tutorial/TutorialHand.h"
#include "tests/gui/markers/PointerReset.h"
#include "tests/support/TownWorld.h"
#include "world/GameCamera.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testsupport::TownWorld;

// The main scene's town with a fountain placed in it, and the pointers of the scene's pool "gui".
class FloatingPointersTownTest : public ::testing::Test {
protected:
    // The order matters: the world must be started before the fountain is created, and ShowAll
    // runs before the fountain's view transform is asked for. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        ResetPointers();
        ASSERT_TRUE(world.Start());
        fountain = EntityBase::Create(EntityDatabase::instance()->GetByName("fountain"), {3, 0, 3});
        ASSERT_TRUE(fountain);
        world.ShowAll(TownWorld::kDelta);
        ASSERT_TRUE(fountain->ViewObjectTransform());
        owner = engine::Object::Create("Stage");
    }
    // Runs before the fixture's members are destroyed, so the registry is emptied while the world
    // still exists.
    void TearDown() override { ResetPointers(); }

    TownWorld world{11};
    EntityBase* fountain = nullptr;
    engine::Object* owner = nullptr;
};

TEST_F(FloatingPointersTownTest, TheScenesPoolHandsOutTheThreePointersReadyToUse) {
    ASSERT_TRUE(FloatingGUI::instance());
    engine::SpawnPool* pool = engine::SpawnPool::Find("gui");
    ASSERT_TRUE(pool);
    // One idle instance of each is the baseline for the later counts: a count of 1 after use means
    // the pointer came back to the pool.
    for (const char* name : {"FloatingHand", "FloatingArrow", "FloatingFrame"})
        EXPECT_EQ(pool->IdleCount(name), 1) << name;

    FloatingGUI::HandBegin(owner, fountain->ViewObjectTransform());
    auto* hand = dynamic_cast<TutorialHand*>(FloatingGUI::Get(owner));
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->img && hand->img->Owner().Name() == "Image");
    EXPECT_TRUE(hand->alphaTweener);
    EXPECT_TRUE(dynamic_cast<engine::RectTransform*>(hand->canvasRectT.Get()));

    // The same owner asks for another kind of pointer, so the arrow replaces the hand and the hand
    // is idle again without a call to Hide.
    FloatingGUI::ArrowShow(owner, fountain->ViewObjectTransform());
    EXPECT_TRUE(dynamic_cast<TutorialArrow*>(FloatingGUI::Get(owner)));
    EXPECT_EQ(pool->IdleCount("FloatingHand"), 1);

    FloatingGUI::FrameShow(owner, fountain->ViewObjectTransform(), {}, {});
    auto* frame = dynamic_cast<FloatingFrame*>(FloatingGUI::Get(owner));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->sizeTransform && frame->part);
    FloatingGUI::Hide(owner);
    EXPECT_EQ(FloatingGUI::Get(owner), nullptr);
    EXPECT_EQ(pool->IdleCount("FloatingFrame"), 1);
}

TEST_F(FloatingPointersTownTest, AnEntitysOffsetGrowsWithItsLargerSizeButNeverShrinks) {
    auto* map = fountain->GetData<ComponentMapObjectData>();
    ASSERT_TRUE(map);
    map->CustomMapSize = Vector3(1, 3, 2);
    // Keeps the custom height of 3 the larger of the two, so the expected offsets below can be
    // worked out with 3.
    ASSERT_LE(map->Settings()->WorldSize().y, 3.0f);
    struct Case {
        Vector3 given;
        Vector3 used;
    };
    // Only y changes: 2 becomes 2 * 3 = 6 and 1 becomes 3, while x and z pass through. For -1 the
    // product -3 would be lower than the given value, so -1 stays.
    for (const Case& c :
         {Case{{0, 2, 0}, {0, 6, 0}}, Case{{0, -1, 0}, {0, -1, 0}}, Case{{0.5f, 1, -2}, {0.5f, 3, -2}}}) {
        FloatingGUI::ArrowShow(owner, fountain, c.given);
        ASSERT_TRUE(FloatingGUI::Get(owner));
        EXPECT_EQ(FloatingGUI::Get(owner)->Offset(), c.used);
        FloatingGUI::HandBegin(owner, fountain->ViewObjectTransform());
        FloatingGUI::HandAppend(owner, fountain, nullptr, c.given);
        // HandBegin starts the hand on the plain transform; the appended entity is the last
        // target, so its offset is the one read.
        EXPECT_EQ(FloatingGUI::Get(owner)->Targets.back().Offset, c.used) << "the hand's offsets grow alike";
    }
    FloatingGUI::FrameShow(owner, fountain, {0, 2, 0}, {});
    EXPECT_EQ(FloatingGUI::Get(owner)->Offset(), Vector3(0, 2, 0)) << "a frame keeps its offset";
    // The cast selects the entity overload, since ArrowShow also accepts a transform. The frame
    // shown just before must be gone afterwards.
    FloatingGUI::ArrowShow(owner, static_cast<const EntityBase*>(nullptr), {0, 2, 0});
    EXPECT_FALSE(FloatingGUI::DoesExists(owner)) << "no entity only hides";
}

TEST_F(FloatingPointersTownTest, AFrameEnclosesTheProjectedCornersOfARotatedBoxCollider) {
    engine::Transform& view = *fountain->ViewObjectTransform();
    auto* box = view.Owner().AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.5f, 0});
    box->SetSize({2, 1, 3});
    // The turn takes the box off the world axes, so its outline has to come from the projected
    // corners.
    view.SetRotation(engine::Quaternion::Euler(0, 35, 0));

    FloatingGUI::FrameShow(owner, fountain, {}, {});
    auto* frame = dynamic_cast<FloatingFrame*>(FloatingGUI::Get(owner));
    ASSERT_TRUE(frame);
    // Lets a frame pass after FrameShow before the position and size are read.
    world.Frame();

    engine::Camera* camera = GameCamera::CameraActive();
    ASSERT_TRUE(camera && GUIManager::Camera());
    const engine::RectTransform& space = *frame->canvasRectT;
    // Inverted start values, so the first corner replaces both.
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    // Local corners are centre plus or minus half the size: x 0 ± 1, y 0.5 ± 0.5, z 0 ± 1.5.
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {0.0f, 1.0f}) {
            for (float z : {-1.5f, 1.5f}) {
                // Two cameras take part: the active game camera projects to the screen, then the
                // GUI camera maps that point into the frame's canvas.
                const Vector3 screen = camera->WorldToScreenPoint(view.TransformPoint({x, y, z}));
                Vector2 local;
                ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    space, {screen.x, screen.y}, GUIManager::Camera(), local));
                min = Vector2::Min(min, local);
                max = Vector2::Max(max, local);
            }
        }
    }
    const Vector3 centre = frame->GetTransform().LocalPosition();
    const Vector2 size = frame->sizeTransform->Size();
    // Rules out a collapsed frame before the edges are compared.
    EXPECT_GT(size.x, 1.0f);
    // The local position counts as the centre, so each edge lies half the size away from it.
    EXPECT_NEAR(centre.x - size.x / 2, min.x, 0.05f);
    EXPECT_NEAR(centre.x + size.x / 2, max.x, 0.05f);
    EXPECT_NEAR(centre.y - size.y / 2, min.y, 0.05f);
    EXPECT_NEAR(centre.y + size.y / 2, max.y, 0.05f);
}

}  // namespace
