/*
 * Simulates touches on a HoldButton and checks when it clicks, then checks that SpriteToggle and
 * SpriteSetter put the right sprites and colours on their targets. The hold tests run on the
 * runtime's clock in steps of 0.05 s: Press marks time zero, HoldFor advances to a time counted
 * from it, and the click listener stores each click's distance from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlsTest.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/HoldButton.h"
#include "gui/controls/SpriteSetter.h"
#include "gui/controls/SpriteToggle.h"

using engine::Vector2;

namespace {

class HoldButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::RectTransform* rect = Box("Hold", nullptr, {100, 100}, {100, 100});
        rect->Owner().AddComponent<engine::UIImage>();
        button = rect->Owner().AddComponent<HoldButton>();
        button->onClick.AddListener([this] { clicks.push_back(runtime.Time().Time() - pressedAt); });
        Frame(0.05f);
    }
    void Press() {
        engine::Input::PressAt(inside);
        Frame(0.05f);
        pressedAt = runtime.Time().Time();
        // The first click fires inside the frame above, before pressedAt is known, so its stored
        // time is meaningless and is rewritten to zero.
        for (double& c : clicks)
            c = 0.0;
    }
    // The time counts from the press, not from the call: HoldFor(3.0) after HoldFor(0.5) runs on
    // to 3 s in total. The small tolerance keeps rounding in the summed steps from adding a frame.
    void HoldFor(double seconds) {
        while (runtime.Time().Time() - pressedAt < seconds - 1e-6)
            Frame(0.05f);
    }

    const Vector2 inside{150, 150};
    HoldButton* button = nullptr;
    double pressedAt = 0.0;
    std::vector<double> clicks;
};

TEST_F(HoldButtonTest, AShortPressClicksOnceOnThePress) {
    Press();
    ASSERT_EQ(clicks.size(), 1u);
    HoldFor(0.9);
    engine::Input::ReleaseAt(inside);
    Frame(0.05f);
    HoldFor(3.0);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(HoldButtonTest, AHeldButtonRepeatsAfterTheTimeoutAtTheInterval) {
    Press();
    // At 1.35 s the repeats of 1.0 to 1.3 s have fired; the release is seen in the frame ending at
    // 1.4 s and stops the next one.
    HoldFor(1.35);
    engine::Input::ReleaseAt(inside);
    Frame(0.05f);
    HoldFor(3.0);
    const double expected[] = {0.0, 1.0, 1.1, 1.2, 1.3};
    ASSERT_EQ(clicks.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(clicks[i], expected[i], 0.051) << i;
}

TEST_F(HoldButtonTest, SlidingOffStopsItWhileTheFingerStaysDown) {
    Press();
    HoldFor(0.5);
    engine::Input::MoveTo({400, 400});
    Frame(0.05f);
    HoldFor(3.0);
    EXPECT_EQ(clicks.size(), 1u);
}

std::shared_ptr<engine::Sprite> Picture(const char* name) {
    return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect(0, 0, 4, 4));
}

TEST_F(ControlsTest, AToggleSwapsItsSpritesOrDimsWithoutAPassiveOne) {
    auto* image = Box("Image", nullptr, {0, 0}, {10, 10})->Owner().AddComponent<engine::UIImage>();
    auto* toggle = engine::Object::Create("Toggle")->AddComponent<SpriteToggle>();
    toggle->image = image;
    EXPECT_TRUE(toggle->Active());
    toggle->SetActive(false);
    EXPECT_FALSE(toggle->Active());
    EXPECT_EQ(image->GetColor(), engine::Color(1, 1, 1, 0.5f));
    toggle->SetActive(true);
    EXPECT_EQ(image->GetColor(), engine::Color::White());

    // With a passive sprite present the off state swaps the picture and keeps full white instead
    // of halving the alpha.
    toggle->activeSprite = Picture("on");
    toggle->passiveSprite = Picture("off");
    toggle->SetActive(false);
    EXPECT_EQ(image->GetSprite(), toggle->passiveSprite);
    EXPECT_EQ(image->GetColor(), engine::Color::White());
    toggle->SetActive(true);
    EXPECT_EQ(image->GetSprite(), toggle->activeSprite);
}

TEST_F(ControlsTest, ASpriteSetterShowsOneSpriteOnEveryRenderer) {
    auto* setter = engine::Object::Create("Setter")->AddComponent<SpriteSetter>();
    auto* a = engine::Object::Create("A")->AddComponent<engine::SpriteRenderer>();
    auto* b = engine::Object::Create("B")->AddComponent<engine::SpriteRenderer>();
    // The null entry stands for an unassigned renderer; it must be skipped so that b after it
    // still gets the picture.
    setter->sprites = {a, nullptr, b};
    auto picture = Picture("coin");
    setter->Set(picture);
    EXPECT_EQ(a->GetSprite(), picture);
    EXPECT_EQ(b->GetSprite(), picture);
}

}  // namespace
