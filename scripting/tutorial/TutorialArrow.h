#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/markers/FloatingElement.h"

class FloatLinearTweener;

// The tutorial's arrow: while shown its first child bobs back and forth, squashing and stretching.
class TutorialArrow : public FloatingElement {
public:
    // Shapes the bob; without keys the child stays at the start of its swing.
    engine::AnimationCurve tweenerCurve;
    engine::Vector3 fromScale{0.9f, 1.1f, 1.0f};
    engine::Vector3 toScale{1.1f, 0.9f, 1.0f};
    engine::Vector3 fromPosition{0.0f, -20.0f, 0.0f};
    engine::Vector3 toPosition{0.0f, 20.0f, 0.0f};
    // Drives the bob; made again each time the arrow is enabled.
    engine::Ref<FloatLinearTweener> tweener;

    static void Describe(engine::ClassBuilder<TutorialArrow>& c);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ApplyBob(float value);

    // The tween finishes in the middle of its step, and a run started there steps back before the frame ends, so
    // the end of the swing would never show: it turns at the next frame instead.
    bool turnPending_ = false;
    bool turnForward_ = false;
};
