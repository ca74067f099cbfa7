/*
 * Takes an object's local scale through a list of stages as the tween's factor goes from 0 to 1.
 * Begin fills the list through SetStages, and OnUpdate passes it to ScaleAt together with the
 * current scale, which supplies the signs. Both helpers are static, so TweenScaleSquash uses them
 * on its own list.
 */
#include "visuals/TweenScaleMulti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TweenScaleMulti, engine::Tween)

using engine::Vector3;

void TweenScaleMulti::SetStages(std::vector<Vector3>& stages, Vector3 baseScale, const std::vector<Vector3>& scales) {
    // A reused tween still holds the stages of its last run.
    stages.clear();
    stages.reserve(scales.size());
    for (const Vector3& s : scales)
        stages.push_back(Vector3::Scale(s, baseScale));
}

TweenScaleMulti* TweenScaleMulti::Begin(engine::Object& object, float duration, Vector3 baseScale,
                                        const std::vector<Vector3>& scales) {
    if (scales.empty()) return nullptr;
    return Tween::Begin<TweenScaleMulti>(object, duration,
                                         [&](TweenScaleMulti& t) { SetStages(t.Stages, baseScale, scales); });
}

Vector3 TweenScaleMulti::ScaleAt(const std::vector<Vector3>& stages, float factor, Vector3 current) {
    if (stages.empty()) return current;
    const float f = std::clamp(factor, 0.0f, 1.0f);
    const size_t n = stages.size();
    // Four stages make three spans: factor 0.5 gives p = 1.5, so i = 1, j = 2 and u = 0.5, halfway
    // between the second and third. At factor 1, p is 3 and both indices stop at the last stage.
    const float p = f * static_cast<float>(n - 1);
    const size_t i = std::min(static_cast<size_t>(std::floor(p)), n - 1);
    const size_t j = std::min(i + 1, n - 1);
    const float u = std::fmod(p, 1.0f);
    const Vector3 s = Vector3::LerpUnclamped(stages[i], stages[j], u);
    // Zero counts as positive, so an axis now at 0 can grow again.
    const auto sign = [](float v) { return v >= 0.0f ? 1.0f : -1.0f; };
    return {s.x * sign(current.x), s.y * sign(current.y), s.z * sign(current.z)};
}

void TweenScaleMulti::OnUpdate(float factor, bool /*isFinished*/) {
    if (!mTrans) mTrans = &GetTransform();
    mTrans->SetLocalScale(ScaleAt(Stages, factor, mTrans->LocalScale()));
}
