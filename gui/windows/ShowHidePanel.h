#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

namespace engine {
class UIImage;
}
class FloatLinearTweener;

// Fades one image in and out: shown (enabled, alpha at or moving to its authored alpha), hiding (enabled, alpha
// moving to 0) or hidden (disabled).
class ShowHidePanel : public engine::Behaviour {
public:
    // Fades to the authored alpha at `speed` alpha units per second.
    void DoShow(float speed);
    // Fades to 0, then disables the image and raises OnHidden; a show begun first keeps it enabled.
    void DoHide(float speed);
    void SetVisible(bool isVisible, float speed);

    static void Describe(engine::ClassBuilder<ShowHidePanel>& c);

    engine::Ref<engine::UIImage> Image;
    engine::Ref<FloatLinearTweener> Alpha;
    Callback<void()> OnHidden;
    // The image's alpha as authored, taken at creation.
    float visibleAlpha = 1.0f;

protected:
    // Takes the image and the tween of its own object when none is set, adding the tween when missing.
    void Awake() override;
};
