#pragma once

#include <cstdint>

namespace engine {

class FrameTime;

// Anything the animation stage of the frame advances: tweens, clip players, state machines, particle systems and
// the timeline director. A member joins its runtime's stage while it is live and leaves it when it is not.
class Animated {
public:
    Animated() = default;
    // A copy starts outside the stage; it joins when it goes live.
    Animated(const Animated&) {}
    Animated& operator=(const Animated&) = delete;
    virtual ~Animated() = default;

    // One step of the animation stage; `time` is the frame's clock (scaled and unscaled delta).
    virtual void Animate(const FrameTime& time) = 0;

    bool InAnimationStage() const { return stageIndex_ != kNone; }

private:
    friend class AnimationStage;
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t stageIndex_ = kNone;
};

}  // namespace engine
