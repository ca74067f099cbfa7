#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Transform;
}  // namespace engine

// The looping squash-and-stretch wobble: the stages of TweenScaleMulti, played over and over.
class TweenScaleSquash : public engine::Tween {
public:
    std::vector<engine::Vector3> Stages;
    // Looked up on first use; a copy looks up its own.
    engine::Transform* mTrans = nullptr;

    TweenScaleSquash() = default;
    TweenScaleSquash(const TweenScaleSquash& other) : engine::Tween(other), Stages(other.Stages) {}

    // Nothing for no scales; otherwise as TweenScaleMulti::Begin, then looping.
    static TweenScaleSquash* Begin(engine::Object& object, float duration, engine::Vector3 baseScale,
                                   const std::vector<engine::Vector3>& scales);
    // Lets the wobble on the object finish its current cycle and stop there.
    static void Stop(engine::Object& object);

    static void Describe(engine::ClassBuilder<TweenScaleSquash>& c) { c.Field("Stages", &TweenScaleSquash::Stages); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
