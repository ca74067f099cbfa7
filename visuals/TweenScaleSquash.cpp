/*
 * Plays a list of scale stages in a loop, leaving the building and blending of the stages to
 * TweenScaleMulti. Begin fills the list and turns looping on; Stop turns it off.
 */
#include "visuals/TweenScaleSquash.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(TweenScaleSquash, engine::Tween)

TweenScaleSquash* TweenScaleSquash::Begin(engine::Object& object, float duration, engine::Vector3 baseScale,
                                          const std::vector<engine::Vector3>& scales) {
    if (scales.empty()) return nullptr;
    auto* tween = Tween::Begin<TweenScaleSquash>(
        object, duration, [&](TweenScaleSquash& t) { TweenScaleMulti::SetStages(t.Stages, baseScale, scales); });
    // Set on every start, because Stop leaves the tween in Style::Once and Begin may be handed
    // that same tween again.
    tween->SetStyle(Style::Loop);
    return tween;
}

void TweenScaleSquash::Stop(engine::Object& object) {
    if (auto* tween = object.GetComponent<TweenScaleSquash>()) tween->SetStyle(Style::Once);
}

void TweenScaleSquash::OnUpdate(float factor, bool /*isFinished*/) {
    if (!mTrans) mTrans = &GetTransform();
    mTrans->SetLocalScale(TweenScaleMulti::ScaleAt(Stages, factor, mTrans->LocalScale()));
}
