#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// A small bar with "current/max" written on it; the bar's width grows to maxSize at a full bar.
class UIBoilerProgress : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> _sprite;
    int32_t maxSize = 0;
    engine::Ref<engine::Text> _text;

    void SetProgress(double current, double max);

    static void Describe(engine::ClassBuilder<UIBoilerProgress>& c);
};
