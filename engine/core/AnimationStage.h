#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Animated.h"

namespace engine {

class FrameTime;

// The animation stage of one runtime's frame (see Runtime.h for its place): every member, in the order it joined.
// A member that joins during the stage waits for the next frame; one that leaves is skipped at once.
//
// A member whose steps show nothing but in what it answers (a state machine whose states pose nothing and lead
// nowhere on their own: its state times only move) may rest: the stage stops calling it, keeps the deltas of its
// runs, and hands the member the ones it sat out (CatchUp) before anyone reads or changes it (Settle), as it
// leaves, and at the latest every few hundred runs, so the log stays short. The member sees the same deltas in
// the same order as if it had been called each frame, so what it answers is the same to the last bit.
class AnimationStage {
public:
    AnimationStage();
    AnimationStage(const AnimationStage&) = delete;
    AnimationStage& operator=(const AnimationStage&) = delete;
    ~AnimationStage();

    // Joining twice or leaving when not a member changes nothing. A resting member is caught up as it leaves.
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

    // The member sits out the runs from now on (from this run on when the stage has not reached it yet).
    void Rest(Animated& member);
    // A resting member gets the steps it sat out; nothing for one that does not rest.
    void Settle(Animated& member);
    // Settles the member and has the stage call it again from the next run on.
    void Wake(Animated& member);
    bool IsResting(const Animated& member) const;
    // Wakes every resting member of every stage: what lets them rest may have changed (a state machine edited).
    static void WakeAll();

    void Run(const FrameTime& time);

private:
    // Runs in a row a resting member may sit out before it is caught up anyway.
    static constexpr size_t kLogLength = 256;

    void Compact();
    // The runs the member at that place has had its steps of, or should have by now.
    uint64_t RunsDone(uint32_t index) const;
    void SettleAt(uint32_t index);
    void WakeEvery();

    std::vector<Animated*> members_;  // nullptr where one left
    std::vector<uint8_t> resting_;    // beside members_, so the walk skips resting members without touching them
    std::vector<float> deltas_;       // the delta of every run after run logStart_
    uint64_t runs_ = 0;
    uint64_t logStart_ = 0;
    size_t count_ = 0;
    size_t restingCount_ = 0;
    size_t walking_ = 0;  // during a run, the place the walk has reached
    bool holes_ = false;
    bool running_ = false;
};

}  // namespace engine
