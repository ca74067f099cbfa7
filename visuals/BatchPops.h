#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {
class Transform;
}  // namespace engine
class Billboard;
class TweenScaleMulti;

// The pops the batch animators share.
class BatchPops {
public:
    static constexpr float kPopInTime = 0.3f;
    static constexpr float kPopOutTime = 0.5f;
    static const std::vector<engine::Vector2>& PopInSizes();
    // Wide, then tall, then gone.
    static const std::vector<engine::Vector2>& PopOutSizes();

    // The multi-stage scale tween, on the billboard's object when one was found (around the size it has there,
    // flat in depth) or on the target around scale one. The first stage shows at once, with the mirror signs of
    // the scale kept, so that an object shown in the same frame never shows at its full size first.
    static TweenScaleMulti* Scale(engine::Transform& target, Billboard* billboard, float time,
                                  const std::vector<engine::Vector2>& sizes);
    // Pops the target in around the billboard found beforehand (none: as a plain object) and plays "pop" at it.
    static TweenScaleMulti* PopIn(engine::Transform& target, Billboard* billboard);
    // Whether a pause follows the counted-th object of a batch of perBatch; after every one for 0 or less.
    static bool PauseDue(int counted, int32_t perBatch) { return perBatch <= 0 || counted % perBatch == 0; }
};
