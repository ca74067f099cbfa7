#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sets the scale factor of the root canvas beside it: a constant one, or one that scales a reference resolution
// to the screen, matching its width (0), its height (1) or a blend of the two in logarithmic steps between.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode mode) { mode_ = mode; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) { reference_ = r; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);

    // The canvas's scale factor for a screen of that size.
    float ScaleFor(Vector2 screen) const;

    static void Describe(ClassBuilder<CanvasScaler>& c);

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 reference_{720.0f, 1280.0f};
    float match_ = 0.0f;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<CanvasScaler::ScaleMode>, std::string_view name) {
    if (name == "ConstantPixelSize") return 0;
    if (name == "ScaleWithScreenSize") return 1;
    return std::nullopt;
}

}  // namespace engine
