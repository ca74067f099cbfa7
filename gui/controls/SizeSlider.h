#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/RectTransform.h"
#include "gui/controls/Slider.h"

namespace Velmora::SDK::GUI {

// Shows the value as the width of a rectangle (its full size read once it has one); the height stays.
class SizeSlider : public Slider {
public:
    engine::Ref<engine::RectTransform> Image;
    bool isInitialized = false;
    float width = 0.0f;
    float height = 0.0f;
    bool isStretchedX = false;
    bool isStretchedY = false;

    void SetValue(float v) override;

    static void Describe(engine::ClassBuilder<SizeSlider>& c);

protected:
    void OnDisable() override;

private:
    // Reads the full size; until the rectangle has one (before the first layout pass) it tries again each frame.
    void Setup();
    engine::Routine SetupNextFrame();

    engine::RoutineHandle setupRoutine;
};

}  // namespace Velmora::SDK::GUI
