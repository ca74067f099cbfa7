#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/ClipPose.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Animated.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/util/CallbackList.h"

namespace engine {

// Plays a timeline asset: each track drives what is bound to it, bindings authored on the director or set by
// code. At the end the rule decides: None stops, Hold keeps the last frame, Loop starts over. Stopping, by code or
// at the end, raises the stopped notification; the tracks leave their objects as they were last evaluated.
class TimelineDirector : public Behaviour, public Animated {
public:
    enum class EndRule { None, Hold, Loop };
    enum class State { Stopped, Playing };
    using Track = TimelineAsset::Track;
    // One output of the asset: its source object (the track) and the class a binding must be.
    struct Output {
        const Track* source = nullptr;
        std::string name;
        std::string bindingClass;
    };
    // An authored binding: a track by name and the object or component it drives.
    struct Binding {
        std::string track;
        Ref<Trackable> target;
        static void Describe(ClassBuilder<Binding>& c) {
            c.Field("track", &Binding::track).Field("target", &Binding::target);
        }
    };
    using Stopped = std::function<void(TimelineDirector&)>;

    TimelineDirector() = default;
    TimelineDirector(const TimelineDirector& other);

    TimelineAsset* Asset() const { return asset_.Get(); }
    // Bindings of tracks the new asset does not have are dropped.
    void SetAsset(TimelineAsset* asset);
    bool PlayOnAwake() const { return playOnAwake_; }
    EndRule GetEndRule() const { return endRule_; }
    void SetEndRule(EndRule rule) { endRule_ = rule; }

    // From the start, evaluating the first frame at once.
    void Play();
    void Play(TimelineAsset* asset);
    void Stop();
    State GetState() const { return playing_ ? State::Playing : State::Stopped; }
    double Time() const { return time_; }
    void SetTime(double seconds) { time_ = seconds; }
    double Duration() const { return asset_ ? asset_->duration : 0.0; }

    std::vector<Output> Outputs() const;
    Trackable* GetBinding(const Track* source) const;
    // A target of the wrong class for the track is refused with an error line; false then.
    bool SetBinding(const Track* source, Trackable* target);

    int AddStopped(Stopped callback);
    bool RemoveStopped(int handle);

    void Animate(const FrameTime& time) override;
    // Drives every track as at the time.
    void Evaluate();

    static void Describe(ClassBuilder<TimelineDirector>& c);

protected:
    void Awake() override;

private:
    struct Run {
        const Track* track = nullptr;
        Ref<Trackable> bound;
        ClipPose pose;
        bool posed = false;
    };
    void OnLiveChanged(bool live) final;
    Run* RunOf(const Track* track);
    void BuildRuns();
    bool Accepts(const Track& track, Trackable* target) const;
    void RaiseStopped();

    Ref<TimelineAsset> asset_;
    bool playOnAwake_ = true;
    EndRule endRule_ = EndRule::None;
    std::vector<Binding> bindings_;
    std::vector<Run> runs_;
    const TimelineAsset* runsFor_ = nullptr;
    bool playing_ = false;
    double time_ = 0.0;
    CallbackList<TimelineDirector&> stopped_;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<TimelineDirector::EndRule>, std::string_view name) {
    if (name == "None") return 0;
    if (name == "Hold") return 1;
    if (name == "Loop") return 2;
    return std::nullopt;
}

}  // namespace engine
