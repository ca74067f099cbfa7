/*
 * Sizes a rectangle from the slider value once its full size is known. SetValue runs Setup while
 * that is pending, and a successful Setup writes the value back through SetValue.
 */
#include "gui/controls/SizeSlider.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsRoutines.h"

namespace Velmora::SDK::GUI {

void SizeSlider::Describe(engine::ClassBuilder<SizeSlider>& c) {
    c.Field("Image", &SizeSlider::Image);
}

void SizeSlider::SetValue(float v) {
    Slider::SetValue(v);
    if (!isInitialized) Setup();
    engine::RectTransform* rect = Image.Get();
    // Until the full size is known there is nothing to scale; the set-up writes the value once it is.
    if (!rect || !isInitialized) return;
    const float shown = Value();
    // For width 200 and value 0.25, a stretched rectangle gets -150, an offset from its full
    // width, and an unstretched one gets 50.
    rect->SetSizeDelta({isStretchedX ? width * (shown - 1.0f) : width * shown, isStretchedY ? 0.0f : height});
}

void SizeSlider::Setup() {
    engine::RectTransform* rect = Image.Get();
    if (!rect) return;
    width = rect->Size().x;
    height = rect->Size().y;
    isStretchedX = rect->AnchorMin().x != rect->AnchorMax().x;
    isStretchedY = rect->AnchorMin().y != rect->AnchorMax().y;
    if (width > 0.0f && height > 0.0f) {
        // Must precede SetValue, which would otherwise call Setup again without end.
        isInitialized = true;
        SetValue(Value());
        return;
    }
    if (!setupRoutine.IsRunning()) setupRoutine = engine::Behaviour::StartRoutineSafe(this, SetupNextFrame());
}

engine::Routine SizeSlider::SetupNextFrame() {
    co_await engine::Wait::NextFrame();
    // Cleared first, so Setup can schedule another try if the size is still zero.
    setupRoutine.Reset();
    Setup();
}

void SizeSlider::OnDisable() {
    ExtensionsRoutines::StopCoroutine(*this, setupRoutine);
}

}  // namespace Velmora::SDK::GUI

REGISTER_CLASS(Velmora::SDK::GUI::SizeSlider, Slider)
