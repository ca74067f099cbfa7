/*
 * Drives Input with pointer, touch, key and text events and checks what its queries answer frame
 * by frame. Events are sent first and BeginFrame is called next; the expectations after it
 * describe that one frame, so the number of BeginFrame calls matters. Input and Screen are used
 * through static calls and their state outlives a test, which is why the tests reset Input and put
 * the default screen size back.
 */
#include <gtest/gtest.h>

#include "engine/display/Screen.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};
}  // namespace

TEST_F(InputTest, QuickTapIsHeldForOneFrameBeforeItsRelease) {
    // Press and release both arrive before the first BeginFrame. The press is reported in that
    // frame at its own position and the release is put off to the next, so a tap shorter than a
    // frame still shows as held once.
    Input::PressAt({10, 20});
    Input::ReleaseAt({12, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 20, 0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(12, 20, 0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, FirstFingerDrivesTheMouseAndOthersOnlyCount) {
    Input::TouchDown(7, {100, 100});
    Input::TouchDown(9, {300, 300});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 100, 0));

    Input::TouchMove(9, {310, 300});
    Input::TouchMove(7, {120, 90});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Moved);
    // The delta is the new position minus the last one: (120, 90) minus (100, 100) gives (20,
    // -10). Finger 9 moved first, without affecting the mouse.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
    EXPECT_EQ(Input::MousePosition(), Vector3(120, 90, 0));

    Input::TouchUp(7, {120, 90});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 2);  // an ended touch is still reported in its last frame
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::PointerHeld());  // finger 9 is still down
    Input::TouchUp(9, {310, 300});
    // The first frame still lists finger 9 as ended; the second drops it.
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerHeld());
    // With no touches left, index 3 is out of range and yields a touch in the Ended phase.
    EXPECT_EQ(Input::GetTouch(3).phase, Input::TouchPhase::Ended);
}

TEST_F(InputTest, BackKeyPressAndReleaseSpanTwoFrames) {
    Input::PressKey(Input::Key::Back);
    Input::ReleaseKey(Input::Key::Back);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Input::Key::Back));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Input::Key::Back));
    EXPECT_TRUE(Input::GetKeyUp(Input::Key::Back));
}

TEST(ScreenTest, OrientationFollowsTheSize) {
    Screen::SetSize(1280, 720);
    EXPECT_EQ(Screen::GetOrientation(), Screen::Orientation::Landscape);
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::Width(), 1);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    EXPECT_EQ(Screen::GetOrientation(), Screen::Orientation::Portrait);
}

TEST(InputTextEntry, TypedTextAndTheEditingKeysLastOneFrame) {
    Input::Reset();
    Input::TypeText("ab");
    Input::TypeText("\xC3\xA9");
    Input::PressKey(Input::Key::Enter);
    Input::BeginFrame();
    EXPECT_EQ(Input::TypedText(), "ab\xC3\xA9");
    EXPECT_TRUE(Input::GetKeyDown(Input::Key::Enter));
    EXPECT_FALSE(Input::GetKey(Input::Key::Back));
    EXPECT_FALSE(Input::GetKey(Input::Key::Backspace));
    Input::BeginFrame();
    EXPECT_EQ(Input::TypedText(), "");
    EXPECT_FALSE(Input::GetKeyDown(Input::Key::Enter));
    // Enter was not released, so it stays held after its down edge has passed.
    EXPECT_TRUE(Input::GetKey(Input::Key::Enter));
    Input::Reset();
}
