#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Animated.h"

namespace engine {

class FrameTime;

// The animation stage of one runtime's frame (see Runtime.h for its place): every member, in the order it joined.
// A member that joins during the stage waits for the next frame; one that leaves is skipped at once.
class AnimationStage {
public:
    AnimationStage() = default;
    AnimationStage(const AnimationStage&) = delete;
    AnimationStage& operator=(const AnimationStage&) = delete;
    ~AnimationStage();

    // Joining twice or leaving when not a member changes nothing.
    void Add(Animated& member);
    void Remove(Animated& member);
    // Adds a member that went live, removes one that did not.
    void Follow(Animated& member, bool live) {
        if (live) {
            Add(member);
        } else {
            Remove(member);
        }
    }
    size_t Count() const { return count_; }

    void Run(const FrameTime& time);

private:
    void Compact();

    std::vector<Animated*> members_;  // nullptr where one left
    size_t count_ = 0;
    bool holes_ = false;
    bool running_ = false;
};

}  // namespace engine
