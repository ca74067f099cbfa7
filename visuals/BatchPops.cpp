#include "visuals/BatchPops.h"

#include "engine/core/Transform.h"
#include "visuals/PopOnEnable.h"
#include "visuals/SoundManager.h"

const std::vector<engine::Vector2>& BatchPops::PopInSizes() {
    return PopOnEnable::StandardSizes();
}

const std::vector<engine::Vector2>& BatchPops::PopOutSizes() {
    static const std::vector<engine::Vector2> sizes{{1.0f, 1.0f}, {0.9f, 1.1f}, {0.7f, 1.2f}, {0.0f, 0.0f}};
    return sizes;
}

TweenScaleMulti* BatchPops::PopIn(engine::Transform& target, Billboard* billboard) {
    TweenScaleMulti* tween = PopOnEnable::DoScaling(&target, billboard, kPopInTime, PopInSizes());
    SoundManager::PlayAt("pop", target.Position());
    return tween;
}
