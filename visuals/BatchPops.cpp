/*
 * Turns lists of x and y size factors into scale tweens. Scale picks the object to animate, widens
 * the factors to three axes and applies the first stage before it returns; PopIn runs it with the
 * pop-in sizes and adds the sound.
 */
#include "visuals/BatchPops.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/ExtensionsVectors.h"
#include "visuals/Billboard.h"
#include "visuals/PopOnEnable.h"
#include "visuals/SoundManager.h"
#include "visuals/TweenScaleMulti.h"

const std::vector<engine::Vector2>& BatchPops::PopInSizes() {
    return PopOnEnable::StandardSizes();
}

const std::vector<engine::Vector2>& BatchPops::PopOutSizes() {
    static const std::vector<engine::Vector2> sizes{{1.0f, 1.0f}, {0.9f, 1.1f}, {0.7f, 1.2f}, {0.0f, 0.0f}};
    return sizes;
}

TweenScaleMulti* BatchPops::Scale(engine::Transform& target, Billboard* billboard, float time,
                                  const std::vector<engine::Vector2>& sizes) {
    // Without sizes there is no first stage to apply, so callers must expect a null tween.
    if (sizes.empty()) return nullptr;
    engine::Object& animated = billboard ? billboard->Owner() : target.Owner();
    const engine::Vector3 baseScale =
        billboard ? ExtensionsVectors::Abs(animated.GetTransform().LocalScale()) : engine::Vector3::One();
    std::vector<engine::Vector3> stages;
    stages.reserve(sizes.size());
    // The size {0.7, 1.2} becomes (0.7, 1.2, 1) for a billboard and (0.7, 1.2, 0.7) for a plain
    // object, whose depth follows its width.
    for (const engine::Vector2& size : sizes)
        stages.emplace_back(size.x, size.y, billboard ? 1.0f : size.x);
    TweenScaleMulti* tween = TweenScaleMulti::Begin(animated, time, baseScale, stages);
    if (tween)
        animated.GetTransform().SetLocalScale(
            TweenScaleMulti::ScaleAt(tween->Stages, 0.0f, animated.GetTransform().LocalScale()));
    return tween;
}

TweenScaleMulti* BatchPops::PopIn(engine::Transform& target, Billboard* billboard) {
    TweenScaleMulti* tween = Scale(target, billboard, kPopInTime, PopInSizes());
    // Plays even when no tween was started.
    SoundManager::PlayAt("pop", target.Position());
    return tween;
}
