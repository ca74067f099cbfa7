#pragma once

#include <cstdint>
#include <span>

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
    // The steps a resting member (AnimationStage::Rest) sat out, oldest first, each the scaled delta of one run of
    // the stage: what Animate would have done with them. Only a member that rests is ever given any.
    virtual void CatchUp(std::span<const float> /*deltas*/) {}

    bool InAnimationStage() const { return stageIndex_ != kNone; }

private:
    friend class AnimationStage;
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t stageIndex_ = kNone;
    uint64_t restRuns_ = 0;  // while resting: the stage's runs it has had its steps of
};

}  // namespace engine
