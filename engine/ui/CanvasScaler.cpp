/*
 * Works out a canvas scale from the screen size, falling back to 1 where a size or the constant
 * factor is not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasScaler, Behaviour)

void CanvasScaler::Describe(ClassBuilder<CanvasScaler>& c) {
    c.Field("scaleMode", &CanvasScaler::mode_)
        .Field("scaleFactor", &CanvasScaler::scaleFactor_)
        .Field("referenceResolution", &CanvasScaler::reference_)
        .Field("matchWidthOrHeight", &CanvasScaler::match_);
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    if (reference_.x <= 0.0f || reference_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // With a 720 by 1280 reference, a 1440 by 1280 screen and a match of 0.5, the logarithms are 1
    // and 0 and the scale is 2^0.5, about 1.41; a plain average would give 1.5.
    const float logWidth = std::log2(screen.x / reference_.x);
    const float logHeight = std::log2(screen.y / reference_.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match_)));
}

}  // namespace engine
