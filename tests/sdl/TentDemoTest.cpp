/*
 * Drives the tent demo from confirming a building to opening the finished tent, checking its state
 * and two pictures. Buttons are pressed directly, while TapTent goes through the camera and Input
 * as a player's tap would. Standing brings the demo to the completed state from which the tent can
 * be opened, so it must come before Open or a tap meant to open it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TentDemo.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "tests/support/DemoScene.h"
#include "visuals/TentGenerator.h"

using namespace engine;

namespace {

const std::string kStanding = TOWN_FIXTURES_DIR "/render/golden_tent_standing.png";
const std::string kOpening = TOWN_FIXTURES_DIR "/render/golden_tent_opening.png";

// The tent demo, seeded, drawn by the software renderer at half the phone's size.
class TentDemoTest : public testsupport::DemoScene {
protected:
    TentDemoTest() : DemoScene(45u) {
        Load("tent", 2);
        ExpectNoErrors();
        demo = runtime.Find("Demo")->GetComponent<TentDemo>();
    }
    void Press(const std::string& name) {
        auto* button = runtime.Find("Canvas/" + name)->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    void TapTent() {
        // Aims one unit above the tent's position. Press and release get a frame each, so that the
        // scene sees both.
        const Vector3 at =
            Camera::Main()->WorldToScreenPoint(demo->Tent()->GetTransform().Position() + Vector3(0, 1, 0));
        Input::PressAt({at.x, at.y});
        Frames(1);
        Input::ReleaseAt({at.x, at.y});
        Frames(1);
    }
    // Confirmed, and complete for a second and a half.
    void Standing() {
        Press("Confirm");
        Frames(60);
        Press("Complete");
        Frames(90);
    }

    TentDemo* demo = nullptr;
};

TEST_F(TentDemoTest, TheButtonsDropTheTentAndShowItsRibbonAndATapOpensItIntoTheHouse) {
    ASSERT_NE(demo->Tent(), nullptr);
    EXPECT_EQ(demo->Tent()->Size(), Vector3(3, 2, 2));
    // A Ref turns null when its object is destroyed, so it can watch for the end of the tent in
    // the loop below.
    Ref<Object> tent = &demo->Tent()->Owner();
    TapTent();
    EXPECT_FALSE(demo->Tent()->isAnimated) << "not finished yet";
    Standing();
    EXPECT_TRUE(demo->IsComplete());
    EXPECT_TRUE(demo->Tent()->RibbonParts->front()->Owner().ActiveSelf());
    TapTent();
    EXPECT_TRUE(demo->Tent()->isAnimated);
    // Stops as soon as the tent is gone; 600 frames is only the limit for a tent that stays.
    for (int i = 0; i < 600 && tent; ++i)
        Frames(1);
    EXPECT_EQ(tent, nullptr);
    EXPECT_EQ(demo->Builds(), 1);
    EXPECT_TRUE(runtime.Find("Building")->ActiveSelf());
    ExpectNoErrors();
}

TEST_F(TentDemoTest, TheStandingTentWithItsRibbonMatchesTheCommittedPicture) {
    Standing();
    ExpectMatchesGolden(Shoot(), kStanding, "golden_tent_standing");
}

TEST_F(TentDemoTest, AFrameOfTheOpeningMatchesTheCommittedPicture) {
    Standing();
    demo->Open();
    // Any hop ends first; then the rays fan out and the tent swells.
    int frames = 0;
    // The limit of 200 frames ends the wait if the flag is never set, and the tent is checked
    // first because it may be gone.
    while (demo->Tent() && !demo->Tent()->waitAnimationFinished && frames < 200) {
        Frames(1);
        ++frames;
    }
    // Counted from the end of the wait, not from Open, so the length of a hop does not shift the
    // moment pictured.
    Frames(40);
    ExpectMatchesGolden(Shoot(), kOpening, "golden_tent_opening");
}

}  // namespace
