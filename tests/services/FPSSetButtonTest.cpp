#include "services/device/FPSSetButton.h"

#include <gtest/gtest.h>

#include "engine/io/MemoryPreferenceStore.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Button.h"
#include "tests/engine/UiTest.h"
#include "world/GameCamera.h"

namespace {

// Two frame-rate buttons of 30 and 60 beside the camera, each with its mark.
class FPSSetButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        camera = engine::Object::Create("Camera")->AddComponent<GameCamera>();
        camera->FPS_Max = 60;
        thirty = MakeButton("30", 30);
        sixty = MakeButton("60", 60);
        Frame();
    }
    void TearDown() override {
        GameCamera::MapRestrictions.clear();
        GameCamera::UpdateRestrictions();
        UiTest::TearDown();
    }
    FPSSetButton* MakeButton(const std::string& name, int fps) {
        engine::Object* object = engine::Object::Create(name);
        object->SetActive(false);
        object->AddComponent<engine::Button>();
        auto* button = object->AddComponent<FPSSetButton>();
        button->TargetFPS = fps;
        button->ActiveMark = engine::Object::Create("Mark", object);
        object->SetActive(true);
        return button;
    }
    static bool Marked(const FPSSetButton* button) { return button->ActiveMark->ActiveSelf(); }

    engine::MemoryPreferenceStore preferences;
    engine::PreferenceScope usePreferences{preferences};
    GameCamera* camera = nullptr;
    FPSSetButton* thirty = nullptr;
    FPSSetButton* sixty = nullptr;
};

TEST_F(FPSSetButtonTest, PressingSixtyMarksItAloneAndSetsTheCamerasRate) {
    ASSERT_NE(sixty->Button.Get(), nullptr) << "the button of its own object";
    EXPECT_FALSE(Marked(thirty));
    EXPECT_FALSE(Marked(sixty));
    sixty->Button->OnClick().Invoke();
    EXPECT_EQ(camera->TargetFPS(), 60);
    EXPECT_EQ(preferences.GetInt("fps", 0), 60);
    EXPECT_EQ(engine::FrameTime::Current().TargetFrameRate(), 60);
    EXPECT_TRUE(Marked(sixty));
    EXPECT_FALSE(Marked(thirty));

    thirty->Button->OnClick().Invoke();
    EXPECT_EQ(camera->TargetFPS(), 30);
    EXPECT_EQ(engine::FrameTime::Current().TargetFrameRate(), 30);
    EXPECT_TRUE(Marked(thirty));
    EXPECT_FALSE(Marked(sixty)) << "every enabled button is refreshed";
}

TEST_F(FPSSetButtonTest, ADisabledButtonDropsItsClickAndLeavesTheList) {
    ASSERT_EQ(FPSSetButton::activeButtons.size(), 2u);
    sixty->SetEnabled(false);
    EXPECT_EQ(FPSSetButton::activeButtons.size(), 1u);
    EXPECT_EQ(sixty->Button->OnClick().ListenerCount(), 0u);
    sixty->Button->OnClick().Invoke();
    EXPECT_EQ(camera->TargetFPS(), -1) << "nothing listens to the click any more";

    thirty->ApplyFPS();
    sixty->SetEnabled(true);
    EXPECT_EQ(sixty->Button->OnClick().ListenerCount(), 1u);
    EXPECT_FALSE(Marked(sixty)) << "enabling refreshes the mark";
    camera->TargetFPS(60);
    sixty->RefreshTick();
    EXPECT_TRUE(Marked(sixty));
}

}  // namespace
