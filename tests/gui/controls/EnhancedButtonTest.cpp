/*
 * Presses and releases an EnhancedButton and checks its sound, tap callback, scale, colour and
 * material at chosen frames. SetUp first fills the audio catalogue, the material swap table and
 * the button settings, because the button relies on them when it is activated or pressed. Make
 * wires the tweens while the button is inactive and keeps pointers to the parts of the button made
 * last. Tests then advance time in steps of 0.05 s, where a tween needs one extra frame to sample
 * its start before its duration begins to run.
 */
#include "gui/controls/EnhancedButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlsTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/EnhancedButtonSettings.h"
#include "visuals/Materials.h"

using engine::Color;
using engine::Vector3;

namespace {

class EnhancedButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine::AudioSystem& audio = engine::AudioSystem::Main();
        audio.AddCategory("SFX");
        for (const char* name : {"tap", "click"})
            audio.AddItem("SFX", {name, std::make_shared<engine::AudioClip>(name, "", 0.2f)});
        audio.ClearRecord();
        engine::Object::Create("Materials")->AddComponent<Materials>()->swaps = {{{ui, uiAdditive}}};

        engine::Object* settingsObject = engine::Object::Create("ButtonSettings");
        // The object stays inactive until its entries are in place, so the component does not come
        // alive with an empty list.
        settingsObject->SetActive(false);
        auto* settings = settingsObject->AddComponent<EnhancedButtonSettings>();
        EnhancedButtonSettings::Settings slow;
        slow.Name = "slow";
        slow.Index = 1;
        slow.Duration = 0.2f;
        slow.PressedSize = {0.8f, 0.5f, 1};
        slow.PressSound = "click";
        EnhancedButtonSettings::Settings quiet;
        quiet.Name = "quiet";
        quiet.Index = 0;
        quiet.PressSound = "";
        settings->maxID = 1;
        settings->AllSettings = {quiet, slow};
        settings->Owner().SetActive(true);
    }
    // The audio system is one shared instance that outlives the test, so the catalogue and the
    // record of played sounds are emptied here.
    void TearDown() override {
        engine::AudioSystem::Main().ClearCatalogue();
        engine::AudioSystem::Main().ClearRecord();
        ControlsTest::TearDown();
    }

    // A button whose root shrinks and whose face darkens.
    EnhancedButton* Make(int buttonType, bool withMissingTweens = false) {
        engine::RectTransform* root = Box("Button", nullptr, {0, 0}, {100, 40});
        // Activation comes last, at the end of this method, so the button first wakes with its
        // type, tweens and start values already set.
        root->Owner().SetActive(false);
        scale = root->Owner().AddComponent<engine::TweenScale>();
        engine::RectTransform* faceRect = Box("Face", &root->Owner(), {0, 0}, {100, 40});
        face = faceRect->Owner().AddComponent<engine::UIImage>();
        face->SetMaterial(ui);
        color = faceRect->Owner().AddComponent<engine::TweenColor>();
        auto* button = root->Owner().AddComponent<EnhancedButton>();
        button->buttonType = buttonType;
        if (withMissingTweens) {
            // The null sits first in one list and second in the other, which covers a gap before
            // and after a working tween. The start values stay parallel to the lists by index.
            button->scaleTweener = {nullptr, scale};
            button->startScale = {Vector3::One(), Vector3::One()};
            button->colorTweener = {color, nullptr};
        } else {
            button->scaleTweener = {scale};
            button->startScale = {Vector3::One()};
            button->colorTweener = {color};
        }
        button->startColor = {start, start};
        button->startMaterial = {ui, ui};
        button->OnTap.Subscribe([this](bool pressed) { taps.push_back(pressed); });
        root->Owner().SetActive(true);
        return button;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame(0.05f);
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& r : engine::AudioSystem::Main().Played())
            names.push_back(r.item);
        return names;
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    static void ExpectNear(Color a, Color b) {
        EXPECT_NEAR(a.r, b.r, 1e-4f);
        EXPECT_NEAR(a.g, b.g, 1e-4f);
        EXPECT_NEAR(a.b, b.b, 1e-4f);
        EXPECT_NEAR(a.a, b.a, 1e-4f);
    }

    std::shared_ptr<engine::Material> ui = std::make_shared<engine::Material>("ui");
    std::shared_ptr<engine::Material> uiAdditive = std::make_shared<engine::Material>("ui_additive");
    const Color start{1.0f, 0.5f, 0.5f, 1.0f};
    engine::TweenScale* scale = nullptr;
    engine::TweenColor* color = nullptr;
    engine::UIImage* face = nullptr;
    std::vector<bool> taps;
};

TEST_F(EnhancedButtonTest, AButtonTypeTheSettingsLackPressesWithTheDefaults) {
    // No entry has index 5, so the built-in values apply: 0.1 s and the sound tap.
    EnhancedButton* button = Make(5);
    EXPECT_FLOAT_EQ(button->CurrentSettings().Duration, 0.1f);
    EXPECT_EQ(button->CurrentSettings().PressSound, "tap");
    button->OnPress(true);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"tap"}));
    EXPECT_EQ(face->OwnMaterial(), uiAdditive);
    Frames(1);  // the tweens' first step only samples their start
    ExpectNear(face->GetColor(), Color(0, 0, 0, 1));
    // After the sampling frame, two steps of 0.05 s cover the whole 0.1 s, so both tweens stand at
    // their end values. The colour is the start colour times 0.37, that is 0.37, 0.185, 0.185,
    // with alpha kept.
    Frames(2);
    ExpectNear(scale->Owner().GetTransform().LocalScale(), {0.9f, 0.9f, 0.9f});
    ExpectNear(face->GetColor(), Color(0.37f, 0.37f * 0.5f, 0.37f * 0.5f, 1));
    EXPECT_EQ(taps, (std::vector<bool>{true}));
}

TEST_F(EnhancedButtonTest, TheSettingsEntryOfTheButtonTypeGivesTheLook) {
    Make(1);
    EXPECT_FLOAT_EQ(scale->Duration(), 0.2f);
    EXPECT_EQ(scale->GetMethod(), engine::Tween::Method::EaseInOut);
    EXPECT_EQ(scale->to, Vector3(0.8f, 0.5f, 1));
    Make(0)->OnPress(true);
    EXPECT_TRUE(Sounds().empty());  // an entry without a press sound plays none
}

TEST_F(EnhancedButtonTest, AReleasePlaysBackSilentlyAndRestoresTheLook) {
    EnhancedButton* button = Make(1);
    button->OnPress(true);
    Frames(5);
    // Drops the click of the press, so that an empty record below speaks for the release alone.
    engine::AudioSystem::Main().ClearRecord();
    engine::PointerEventData data;
    button->OnPointerUp(data);
    EXPECT_EQ(taps, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Sounds().empty());
    Frames(6);
    ExpectNear(scale->Owner().GetTransform().LocalScale(), Vector3::One());
    // Compared exactly, unlike the scale: the colour must return to precisely the stored start
    // value, not to a nearly equal blend.
    EXPECT_EQ(face->GetColor(), start);
    EXPECT_EQ(face->OwnMaterial(), ui);
}

TEST_F(EnhancedButtonTest, AMissingTweenIsReportedWithTheButtonAndTheOthersStillWork) {
    // The capture has to exist before Make, since the warnings are logged while the button is
    // being set up.
    engine::LogCapture log;
    EnhancedButton* button = Make(5, true);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Scale Tweeened [0] is null", "Color Tweeened [1] is null"}));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].context, button->LogName());
    button->OnPress(true);
    Frames(3);
    ExpectNear(scale->Owner().GetTransform().LocalScale(), {0.9f, 0.9f, 0.9f});
}

TEST_F(EnhancedButtonTest, AButtonDisabledWhilePressedComesBackInItsNormalLook) {
    EnhancedButton* button = Make(5);
    button->OnPress(true);
    Frames(3);
    // No frame runs between the two calls and the checks, so the look must be restored by the
    // switching itself and not by a tween playing back.
    button->Owner().SetActive(false);
    button->Owner().SetActive(true);
    EXPECT_EQ(scale->Owner().GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(face->GetColor(), start);
    EXPECT_EQ(face->OwnMaterial(), ui);
    EXPECT_FALSE(scale->Enabled());
    EXPECT_FALSE(color->Enabled());
}

TEST_F(EnhancedButtonTest, PointerDownPresses) {
    EnhancedButton* button = Make(5);
    engine::PointerEventData data;
    button->OnPointerDown(data);
    EXPECT_EQ(taps, (std::vector<bool>{true}));
}

}  // namespace
