/*
 * Plays clips by name, keeping one state per name and blending the playing ones into a pose. Each
 * Animate call advances the states in turn, moving the fade, then the time, then firing the events
 * passed, and poses the objects once at the end. Event handlers may call back into the player or
 * destroy it, so a step compares the state's serial number and a handle to the player before it
 * goes on. Stopping leaves the objects as they were last posed.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"

namespace engine {

ENGINE_REGISTER_CLASS(ClipPlayer, Behaviour)

void ClipPlayer::State::SetTime(float seconds) {
    // The events jumped over do not fire. The new serial ends any event round now running for this
    // state, so the step does not go on from the old time.
    time_ = seconds;
    ended_ = false;
    ++serial_;
}

// Copies only the described fields. States, and clips added by code, stay behind with the pose,
// which is tied to the other player's objects; Awake builds new states from the clip list.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Behaviour(other),
      Animated(other),
      clips_(other.clips_),
      default_(other.default_),
      playAutomatically_(other.playAutomatically_) {}

void ClipPlayer::Describe(ClassBuilder<ClipPlayer>& c) {
    c.Field("clips", &ClipPlayer::clips_)
        .Field("clip", &ClipPlayer::default_)
        .Field("playAutomatically", &ClipPlayer::playAutomatically_);
}

void ClipPlayer::OnLiveChanged(bool live) {
    Owner().GetRuntime().Animation().Follow(*this, live);
}

void ClipPlayer::Awake() {
    pose_.Reset(&Owner());
    // A name that already has a state is left alone, so the first of two clips with one name wins,
    // and so does a clip added by code before this runs.
    for (const auto& clip : clips_)
        if (clip && !GetState(clip->Name())) Add(*clip, clip->Name());
    if (default_ && !GetState(default_->Name())) Add(*default_, default_->Name());
}

void ClipPlayer::OnEnable() {
    if (playAutomatically_ && default_) Play(default_->Name());
}

void ClipPlayer::AddClip(const AnimationClip& clip, std::string_view name) {
    Add(clip, name.empty() ? std::string_view(clip.Name()) : name);
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip, std::string_view name) {
    if (!clip) return;
    State* s = Add(*clip, name.empty() ? std::string_view(clip->Name()) : name);
    // Stored after Add, which clears keep_ on the state it returns.
    s->keep_ = std::move(clip);
}

// Replacing a clip reuses its State, so pointers handed out by GetState stay valid, and the speed
// set on it is kept. Clearing the binding makes the next start bind the new clip.
ClipPlayer::State* ClipPlayer::Add(const AnimationClip& clip, std::string_view name) {
    State* s = GetState(name);
    if (!s) {
        states_.push_back(std::make_unique<State>());
        s = states_.back().get();
        s->name_ = std::string(name);
    }
    if (s->playing_) StopState(*s);
    s->keep_.reset();
    s->clip_ = &clip;
    s->wrap_ = clip.wrapMode;
    s->length_ = clip.length;
    s->binding_ = -1;
    return s;
}

ClipPlayer::State* ClipPlayer::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

void ClipPlayer::StartState(State& s) {
    if (!bound_) {
        pose_.Reset(&Owner());
        bound_ = true;
    }
    // Bound on the first start and kept for later ones, so curve paths are looked up just once for
    // each clip set on the state.
    if (s.binding_ < 0) s.binding_ = pose_.Bind(*s.clip_);
    s.playing_ = true;
    s.time_ = 0.0f;
    s.weight_ = 1.0f;
    s.fadeRate_ = 0.0f;
    // Lets the first step include an event at time 0, which later steps leave out because their
    // start was covered by the step before.
    s.fresh_ = true;
    s.ended_ = false;
    ++s.serial_;
}

void ClipPlayer::StopState(State& s) {
    s.playing_ = false;
    s.time_ = 0.0f;
    s.fadeRate_ = 0.0f;
    s.ended_ = false;
    ++s.serial_;
}

bool ClipPlayer::Play(std::string_view name) {
    State* target = GetState(name);
    if (!target) {
        Log::Error("no clip named " + std::string(name), this);
        return false;
    }
    for (auto& s : states_)
        if (s.get() != target && s->playing_) StopState(*s);
    StartState(*target);
    return true;
}

bool ClipPlayer::Play() {
    return default_ && Play(default_->Name());
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    State* target = GetState(name);
    if (!target) {
        Log::Error("no clip named " + std::string(name), this);
        return false;
    }
    // Avoids dividing by zero below. Unlike a real fade, this restarts a target that is already
    // playing.
    if (seconds <= 0.0f) return Play(name);
    if (!target->playing_) {
        StartState(*target);
        target->weight_ = 0.0f;
    }
    // A target at weight 0.25 fading over 0.5 seconds gets a rate of 1.5 per second and reaches 1
    // on time.
    target->fadeRate_ = (1.0f - target->weight_) / seconds;
    for (auto& s : states_) {
        if (s.get() == target || !s->playing_) continue;
        // The small floor keeps the rate below zero for a state at weight 0. A rate of exactly 0
        // means no fade, and that state would play on unseen.
        s->fadeRate_ = -std::max(s->weight_, 1e-6f) / seconds;
    }
    return true;
}

void ClipPlayer::Stop(std::string_view name) {
    if (State* s = GetState(name)) StopState(*s);
}

void ClipPlayer::Stop() {
    for (auto& s : states_)
        StopState(*s);
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s->playing_;
    return false;
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

void ClipPlayer::Animate(const FrameTime& time) {
    const float delta = time.Delta();
    // A handler may destroy this player, after which no member may be touched.
    Ref<ClipPlayer> alive(this);
    // By index: a handler may add clips.
    for (size_t i = 0; i < states_.size(); ++i) {
        Advance(*states_[i], delta);
        if (!alive) return;
    }
    Pose();
}

void ClipPlayer::Advance(State& s, float delta) {
    if (!s.playing_) return;
    if (s.fadeRate_ != 0.0f) {
        s.weight_ += s.fadeRate_ * delta;
        if (s.fadeRate_ > 0.0f && s.weight_ >= 1.0f) {
            s.weight_ = 1.0f;
            s.fadeRate_ = 0.0f;
        } else if (s.fadeRate_ < 0.0f && s.weight_ <= 0.0f) {
            // A state that has faded out stops before its time moves, so it fires no events in
            // this step.
            StopState(s);
            return;
        }
    }
    const float from = s.time_;
    s.time_ += delta * s.speed_;
    const bool includeFrom = s.fresh_;
    // Cleared before the events fire: a handler that replays this clip sets it again, and clearing
    // it afterwards would lose the event at time 0.
    s.fresh_ = false;
    if (!FireEvents(s, from, s.time_, includeFrom)) return;
    if (s.wrap_ == AnimationClip::WrapMode::Once && s.time_ >= s.Length()) {
        // Not StopState, which would rewind to 0 and clear ended_, and the final pose would be
        // lost.
        s.playing_ = false;
        s.ended_ = true;
        s.fadeRate_ = 0.0f;
        ++s.serial_;
    }
}

bool ClipPlayer::FireEvents(State& s, float from, float to, bool includeFrom) {
    const uint32_t serial = s.serial_;
    Ref<ClipPlayer> alive(this);
    return s.clip_->EventsBetween(from, to, includeFrom, s.wrap_, s.length_, [&](const AnimationClip::Event& e) {
        e.Deliver(Owner());
        // A replay from the handler leaves playing_ true, so only the serial shows it. The handle
        // is tested first because the state dies with the player.
        return alive && s.serial_ == serial && s.playing_;
    });
}

void ClipPlayer::Pose() {
    if (!bound_) return;
    pose_.Begin();
    bool any = false;
    for (auto& s : states_) {
        if (!s->playing_ && !s->ended_) continue;
        // An ended clip is posed one last time, then drops out of the blend.
        s->ended_ = false;
        any = true;
        pose_.Add(s->binding_, s->clip_->WrapTime(s->time_, s->wrap_, s->length_), s->weight_);
    }
    // With nothing to pose, the objects keep their last values rather than going back to rest.
    if (any) pose_.Apply(false);
}

void ClipPlayer::Sample() {
    Pose();
}

}  // namespace engine
