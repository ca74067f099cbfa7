#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Vector3.h"

// The looping squash-and-stretch wobble: the stages of TweenScaleMulti, played over and over.
class TweenScaleSquash : public engine::Tween {
public:
    std::vector<engine::Vector3> Stages;

    // Nothing for no scales; otherwise as TweenScaleMulti::Begin, then looping.
    static TweenScaleSquash* Begin(engine::Object& object, float duration, engine::Vector3 baseScale,
                                   const std::vector<engine::Vector3>& scales);
    // Lets the wobble on the object finish its current cycle and stop there.
    static void Stop(engine::Object& object);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
