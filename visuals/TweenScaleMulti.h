#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Transform;
}  // namespace engine

// A scale tween through several stages, evenly spaced over one run: pops, pumps and bounces.
class TweenScaleMulti : public engine::Tween {
public:
    std::vector<engine::Vector3> Stages;
    // Looked up on first use; a copy looks up its own.
    engine::Transform* mTrans = nullptr;

    TweenScaleMulti() = default;
    TweenScaleMulti(const TweenScaleMulti& other) : engine::Tween(other), Stages(other.Stages) {}

    // None for no scales; otherwise the object's tween (reused when it has one) restarted at 0 with each scale
    // multiplied by the base scale. A duration of 0 or less applies the last stage at once.
    static TweenScaleMulti* Begin(engine::Object& object, float duration, engine::Vector3 baseScale,
                                  const std::vector<engine::Vector3>& scales);

    // The scale at a factor, through the stages; the current mirror signs are kept.
    static engine::Vector3 ScaleAt(const std::vector<engine::Vector3>& stages, float factor, engine::Vector3 current);
    // Each scale times the base, component by component.
    static void SetStages(std::vector<engine::Vector3>& stages, engine::Vector3 baseScale,
                          const std::vector<engine::Vector3>& scales);

    static void Describe(engine::ClassBuilder<TweenScaleMulti>& c) { c.Field("Stages", &TweenScaleMulti::Stages); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
