#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPose.h"
#include "engine/core/Animated.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// Plays animation clips by name on its object and the objects below it: the simple player, without a state
// machine. Each clip has a state (time, speed, weight, wrap mode, length) that code reads and writes; playing one
// stops the others, and a cross-fade blends into one while the others fade out and stop.
//
// Events fire once each time the playhead reaches or passes their time, forwards or (at a negative speed)
// backwards, calling their named operation on the player's object; an event at the end of a once clip fires as the
// clip ends. A handler may stop, replay or cross-fade: the player goes on from the next event with what the handler
// left. A stopped clip fires nothing.
class ClipPlayer : public Behaviour, public Animated {
public:
    class State {
    public:
        const std::string& Name() const { return name_; }
        const AnimationClip& Clip() const { return *clip_; }
        bool Playing() const { return playing_; }
        // Seconds since the clip began, growing past the length while it loops.
        float Time() const { return time_; }
        void SetTime(float seconds);
        float NormalizedTime() const { return Length() > 0.0f ? time_ / Length() : 0.0f; }
        void SetNormalizedTime(float t) { SetTime(t * Length()); }
        float Speed() const { return speed_; }
        void SetSpeed(float speed) { speed_ = speed; }
        // Lengths per second.
        float NormalizedSpeed() const { return Length() > 0.0f ? speed_ / Length() : 0.0f; }
        void SetNormalizedSpeed(float speed) { speed_ = speed * Length(); }
        float Weight() const { return weight_; }
        void SetWeight(float weight) { weight_ = weight; }
        AnimationClip::WrapMode GetWrapMode() const { return wrap_; }
        void SetWrapMode(AnimationClip::WrapMode mode) { wrap_ = mode; }
        // Seconds the clip plays over: where a once clip ends, a loop wraps and a ping-pong turns, and the unit of
        // the normalised time and speed. It starts as the clip's own; the clip's keys keep their times.
        float Length() const { return length_; }
        void SetLength(float seconds) { length_ = std::max(seconds, 0.0f); }

    private:
        friend class ClipPlayer;
        std::string name_;
        std::shared_ptr<const AnimationClip> keep_;  // a clip handed in by code
        const AnimationClip* clip_ = nullptr;
        bool playing_ = false;
        float time_ = 0.0f;
        float speed_ = 1.0f;
        float weight_ = 1.0f;
        AnimationClip::WrapMode wrap_ = AnimationClip::WrapMode::Once;
        float length_ = 0.0f;
        float fadeRate_ = 0.0f;  // weight per second; below 0 the state stops when it reaches 0
        bool fresh_ = false;     // events at the very start still fire
        bool ended_ = false;     // a once clip that ended this step is still posed at its end
        uint32_t serial_ = 0;    // moves at every play, stop and time change, so a step sees what a handler did
        int binding_ = -1;
    };

    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer& other);

    // Adds a clip under a name (its own name when empty); a clip of that name is replaced.
    void AddClip(const AnimationClip& clip, std::string_view name = {});
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string_view name = {});
    State* GetState(std::string_view name);
    const std::vector<std::unique_ptr<State>>& States() const { return states_; }
    const AnimationClip* DefaultClip() const { return default_.Get(); }
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // Plays the clip from its start, stopping the others; false for an unknown name.
    bool Play(std::string_view name);
    bool Play();
    // Fades the clip in over the seconds (from where it is when it already plays) while the others fade out
    // and stop.
    bool CrossFade(std::string_view name, float seconds);
    void Stop(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

    void Animate(const FrameTime& time) override;
    // Poses the objects as the playing clips stand now, without moving time.
    void Sample();

    static void Describe(ClassBuilder<ClipPlayer>& c);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnLiveChanged(bool live) final;
    State* Add(const AnimationClip& clip, std::string_view name);
    void StartState(State& s);
    void StopState(State& s);
    void Advance(State& s, float delta);
    // False when a handler changed the state (or destroyed the player) under it.
    bool FireEvents(State& s, float from, float to, bool includeFrom);
    void Pose();

    std::vector<Ref<AnimationClip>> clips_;
    Ref<AnimationClip> default_;
    bool playAutomatically_ = true;
    std::vector<std::unique_ptr<State>> states_;
    ClipPose pose_;
    bool bound_ = false;
};

}  // namespace engine
