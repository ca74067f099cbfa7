/*
 * Checks that sliders clamp their value to 0 to 1, show it in their own way and animate towards a
 * target over frames. Each test makes its slider with Make, hands it the part it drives, sets a
 * value directly or through SetAnimated, and steps time with Frame. The size slider has a further
 * stage: it must learn the full size of its rectangle before it can show a value, and the last
 * tests cover that wait.
 */
#include "gui/controls/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ControlsTest.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/AnchorSlider.h"
#include "gui/controls/FillSlider.h"
#include "gui/controls/PartedSlider.h"
#include "gui/controls/ScaleSlider.h"
#include "gui/controls/SizeSlider.h"
#include "gui/controls/SpriteSlider.h"

using namespace Velmora::SDK::GUI;
using engine::Vector2;
using engine::Vector3;

namespace {

class SliderTest : public ControlsTest {
protected:
    // Each call adds a new object under the canvas, so one test can hold several sliders without
    // them sharing state.
    template <class T>
    T* Make() {
        return engine::Object::Create("Slider", canvas)->AddComponent<T>();
    }
};

TEST_F(SliderTest, TheValueIsClampedAndEachKindShowsIt) {
    auto* plain = Make<Slider>();
    plain->SetValue(1.3f);
    EXPECT_EQ(plain->Value(), 1.0f);
    plain->SetValue(-0.2f);
    EXPECT_EQ(plain->Value(), 0.0f);

    auto* anchor = Make<AnchorSlider>();
    anchor->Image = Box("Bar", nullptr, {0, 0}, {10, 10});
    anchor->Image->SetAnchors({0, 0}, {1, 0.5f});
    anchor->SetValue(0.4f);
    // Only the right edge follows the value; the upper anchor keeps the 0.5 it had.
    EXPECT_EQ(anchor->Image->AnchorMax(), Vector2(0.4f, 0.5f));

    auto* fill = Make<FillSlider>();
    fill->fillImage = Box("Fill", nullptr, {0, 0}, {10, 10})->Owner().AddComponent<engine::UIImage>();
    fill->SetValue(2.0f);
    EXPECT_EQ(fill->fillImage->FillAmount(), 1.0f);

    auto* parted = Make<PartedSlider>();
    parted->fillPart = Box("Full", nullptr, {0, 0}, {10, 10})->Owner().AddComponent<engine::LayoutElement>();
    parted->emptyPart = Box("Empty", nullptr, {0, 0}, {10, 10})->Owner().AddComponent<engine::LayoutElement>();
    parted->SetValue(0.25f);
    // The two parts share 10000 units of flexible width: 0.25 gives 2500 to the full part and 7500
    // to the empty one.
    EXPECT_FLOAT_EQ(parted->fillPart->FlexibleWidth(), 2500);
    EXPECT_FLOAT_EQ(parted->emptyPart->FlexibleWidth(), 7500);

    auto* scale = Make<ScaleSlider>();
    scale->fillRect = Box("Scaled", nullptr, {0, 0}, {10, 10});
    scale->fillRect->GetTransform().SetLocalScale({2, 3, 4});
    scale->SetValue(0.5f);
    // Only x is replaced; y and z keep the scale set beforehand.
    EXPECT_EQ(scale->fillRect->GetTransform().LocalScale(), Vector3(0.5f, 3, 4));

    auto* sprite = Make<SpriteSlider>();
    sprite->targetSprite = engine::Object::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->minSize = {10, 2};
    sprite->maxSize = {30, 4};
    sprite->SetValue(0.5f);
    // Halfway between the two sizes on both axes: 10 + 20 * 0.5 = 20 and 2 + 2 * 0.5 = 3.
    EXPECT_EQ(sprite->targetSprite->Size(), Vector2(20, 3));
}

TEST_F(SliderTest, AnInactiveSliderTakesTheTargetAtOnce) {
    auto* slider = Make<Slider>();
    slider->Owner().SetActive(false);
    slider->SetAnimated(0.7f, 1.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    EXPECT_FALSE(slider->IsAnimating());
}

TEST_F(SliderTest, AnAnimationWritesTheStartFirstAndTheTargetOnceItsTimeHasRunOut) {
    auto* slider = Make<Slider>();
    slider->SetValue(0.2f);
    slider->SetAnimated(1.0f, 1.0f, Easing::easeOutSine);
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);
    for (float t : {0.25f, 0.5f, 0.75f}) {
        Frame(0.25f);
        // The sine is applied to the share of time gone, then spread over the 0.8 left to go. At
        // half time it is 0.7071, so the value is about 0.766.
        EXPECT_NEAR(slider->Value(), 0.2f + 0.8f * std::sin(t * std::numbers::pi_v<float> / 2), 1e-5f) << t;
    }
    EXPECT_TRUE(slider->IsAnimating());
    Frame(0.25f);
    // Compared exactly, since the last step has to write the target itself and not a rounded sum.
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_FALSE(slider->IsAnimating());
}

TEST_F(SliderTest, ZeroAndNegativeTimesReachTheTargetOnTheNextFrameWhateverItsLength) {
    for (float time : {0.0f, -1.0f}) {
        // A time of 0 with a frame of 0 is the hard case: elapsed time divided by duration would
        // be 0 / 0, hence the check for NaN below.
        for (float frame : {0.0f, 0.1f}) {
            auto* slider = Make<Slider>();
            slider->SetAnimated(0.6f, time);
            EXPECT_EQ(slider->Value(), 0.0f);
            Frame(frame);
            EXPECT_FLOAT_EQ(slider->Value(), 0.6f) << time << " " << frame;
            EXPECT_FALSE(std::isnan(slider->Value()));
        }
    }
}

TEST_F(SliderTest, ANewAnimationReplacesTheRunningOneAndADirectWriteIsOverwritten) {
    auto* slider = Make<Slider>();
    slider->SetAnimated(1.0f, 1.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    slider->SetValue(0.0f);
    Frame(0.25f);
    // The running animation works from its own start and elapsed time, not from the current value,
    // so after 0.75 seconds it is at 0.75 despite the 0 written in between.
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    slider->SetAnimated(0.0f, 0.5f);  // from 0.75 down
    Frame(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.375f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    // One frame more than needed, to show that neither animation goes on writing.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(SliderTest, ASizeSliderWaitsForItsRectangleToHaveASize) {
    auto* slider = Make<SizeSlider>();
    slider->Image = Box("Bar", nullptr, {0, 0}, {0, 0});
    slider->SetValue(0.5f);
    // A rectangle without a size can't serve as the full width, so the value 0.5 is kept until a
    // frame finds a size.
    EXPECT_FALSE(slider->isInitialized);
    Frame();
    EXPECT_FALSE(slider->isInitialized);
    slider->Image->SetSizeDelta({200, 20});  // the first layout pass gives it one
    Frame();
    EXPECT_TRUE(slider->isInitialized);
    EXPECT_EQ(slider->Image->Size(), Vector2(100, 20));
    slider->SetValue(1.0f);
    // Full width is still the 200 found at set-up, not the 100 the bar had just been given.
    EXPECT_EQ(slider->Image->Size(), Vector2(200, 20));
}

TEST_F(SliderTest, AStretchedSizeSliderShrinksByItsOffset) {
    engine::RectTransform* track = Box("Track", nullptr, {0, 0}, {200, 20});
    auto* slider = Make<SizeSlider>();
    slider->Image = Box("Bar", &track->Owner(), {0, 0}, {0, 0});
    slider->Image->SetAnchors({0, 0}, {1, 1});
    slider->SetValue(0.25f);
    EXPECT_TRUE(slider->isStretchedX);
    EXPECT_TRUE(slider->isStretchedY);
    // For a stretched rectangle the size delta is added to the parent's size, so a quarter of 200
    // needs 50 - 200 = -150. The height is left alone. The bar has a size from its parent at once,
    // so no frame is needed.
    EXPECT_EQ(slider->Image->SizeDelta(), Vector2(-150, 0));
    EXPECT_EQ(slider->Image->Size(), Vector2(50, 20));
}

TEST_F(SliderTest, DisablingASizeSliderStopsItsSetUp) {
    auto* slider = Make<SizeSlider>();
    slider->Image = Box("Bar", nullptr, {0, 0}, {0, 0});
    slider->SetValue(0.5f);
    slider->SetEnabled(false);
    slider->Image->SetSizeDelta({200, 20});
    // Without the disabling, a single frame after the size arrives would complete the set-up, as
    // the earlier test shows.
    Frame();
    Frame();
    EXPECT_FALSE(slider->isInitialized);
}

}  // namespace
