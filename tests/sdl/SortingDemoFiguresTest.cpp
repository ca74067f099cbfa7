/*
 * Steps the sorting demo frame by frame and checks its hopping figure, rope and cursor by their
 * transforms and active flags rather than by a picture. The fixture loads the scene, and each test
 * looks its objects up by path. Input calls are followed by a frame, in which the scene takes them
 * up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "gui/GUIManager.h"
#include "tests/support/DemoScene.h"

using namespace engine;

namespace {

// The moving parts of the draw-order demo that are not sorted: the hopping figure, the rope between its two posts
// and the drawn cursor.
class SortingDemoFiguresTest : public testsupport::DemoScene {
protected:
    SortingDemoFiguresTest() : DemoScene(17) {
        Load("sorting", 1);
        ExpectNoErrors();
    }
    Object* Find(const std::string& path) const {
        Object* o = runtime.Find(path);
        // EXPECT rather than ASSERT, because ASSERT works only in functions that return void.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
};

TEST_F(SortingDemoFiguresTest, TheFigureHopsAndComesDownWhereItStood) {
    Object* jumper = Find("Jumper");
    const Vector3 ground = jumper->GetTransform().LocalPosition();
    float highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        // The height is sampled once a frame, so the peak may fall between two samples; hence the
        // lower bound of 0.45 below the full 0.5.
        highest = std::max(highest, jumper->GetTransform().LocalPosition().y - ground.y);
    }
    EXPECT_GT(highest, 0.45f) << "within half a unit, its jump height";
    EXPECT_LE(highest, 0.5f);
    ExpectNoErrors();
}

TEST_F(SortingDemoFiguresTest, TheRopeReachesTheFarPost) {
    Frames(1);
    const Transform& rope = Find("Rope")->GetTransform();
    const Vector3 top = Find("Post right/Top")->GetTransform().Position();
    EXPECT_NEAR(rope.LocalScale().z, Vector3::Distance(rope.Position(), top), 1e-4f);
    // The right length alone could point anywhere, so the far end, start plus direction times
    // length, must meet the post's top too.
    const Vector3 end = rope.Position() + rope.Forward() * rope.LocalScale().z;
    EXPECT_NEAR(Vector3::Distance(end, top), 0.0f, 1e-3f);
}

TEST_F(SortingDemoFiguresTest, TheDrawnCursorStandsInForTheSystemsAndShowsItsPress) {
    EXPECT_FALSE(Input::CursorVisible());
    Input::MoveTo({120, 300});
    Frames(1);
    ASSERT_NE(GUIManager::Camera(), nullptr);
    // The same screen point as in MoveTo, put through the interface's camera.
    const Vector3 want = GUIManager::Camera()->ScreenToWorldPoint({120, 300, 0});
    EXPECT_NEAR(Vector3::Distance(Find("Cursor")->GetTransform().Position(), want), 0.0f, 1e-3f);
    EXPECT_TRUE(Find("Cursor/Released")->ActiveSelf());
    Input::PressAt({120, 300});
    Frames(1);
    EXPECT_TRUE(Find("Cursor/Pressed")->ActiveSelf());
    EXPECT_FALSE(Find("Cursor/Released")->ActiveSelf());
    Input::ReleaseAt({120, 300});
    Frames(1);
    EXPECT_TRUE(Find("Cursor/Released")->ActiveSelf());
    ExpectNoErrors();
}

}  // namespace
