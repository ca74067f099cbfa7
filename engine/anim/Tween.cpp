/*
 * Moves a factor by each frame's delta over the duration, shapes it with an easing and hands it to
 * the subclass through OnUpdate. Going live clears started_, so the next Animate only samples and
 * loads the delay; later steps use up the delay, move the factor and apply the style. A finished
 * Once run passes to Finish, which disables the tween and then calls the listeners. factor_ is
 * stored uneased; Sample clamps and eases it.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"

namespace engine {

ENGINE_REGISTER_CLASS(Tween, Behaviour)

Tween::Tween(const Tween& other)
    : Behaviour(other),
      Animated(other),
      duration_(other.duration_),
      delay_(other.delay_),
      style_(other.style_),
      method_(other.method_),
      curve_(other.curve_),
      ignoreTimeScale_(other.ignoreTimeScale_),
      factor_(other.factor_),
      forward_(other.forward_) {}

void Tween::Describe(ClassBuilder<Tween>& c) {
    c.Field("duration", &Tween::duration_)
        .Field("delay", &Tween::delay_)
        .Field("style", &Tween::style_)
        .Field("method", &Tween::method_)
        .Field("curve", &Tween::curve_)
        .Field("ignoreTimeScale", &Tween::ignoreTimeScale_)
        .Field("factor", &Tween::factor_);
}

void Tween::SetDuration(float seconds) {
    duration_ = seconds;
}

void Tween::OnLiveChanged(bool live) {
    // Going live again reloads the whole delay, even after a pause partway through it, but factor_
    // is kept, so the movement goes on from where it stood.
    if (live) started_ = false;
    Owner().GetRuntime().Animation().Follow(*this, live);
}

void Tween::ResetToBeginning() {
    started_ = false;
    factor_ = forward_ ? 0.0f : 1.0f;
    Sample(factor_, false);
}

void Tween::Play(Direction direction) {
    if (direction == Direction::Toggle) {
        forward_ = !forward_;
    } else {
        forward_ = direction == Direction::Forward;
    }
    // A running tween only turns, without a new delay. factor_ is kept either way, so playing in
    // reverse after a forward finish runs from 1 back to 0.
    if (!Enabled()) {
        started_ = false;
        SetEnabled(true);
    }
}

void Tween::Restart(float duration) {
    duration_ = duration;
    style_ = Style::Once;
    forward_ = true;
    factor_ = 0.0f;
    started_ = false;
    if (duration <= 0.0f) {
        factor_ = 1.0f;
        Sample(1.0f, true);
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
}

// The formulas keep 0 at 0 and 1 at 1; for 0.5, EaseIn gives 0.25, EaseOut 0.75 and EaseInOut 0.5.
// A curve's result is not clamped, and an empty curve acts as Linear.
float Tween::Ease(float f) const {
    switch (method_) {
        case Method::Linear:
            return f;
        case Method::EaseIn:
            return f * f;
        case Method::EaseOut:
            return 1.0f - (1.0f - f) * (1.0f - f);
        case Method::EaseInOut:
            return f * f * (3.0f - 2.0f * f);
        case Method::Curve:
            return curve_.Empty() ? f : curve_.Evaluate(f);
    }
    return f;
}

void Tween::Sample(float factor, bool isFinished) {
    OnUpdate(Ease(Mathf::Clamp01(factor)), isFinished);
}

void Tween::Animate(const FrameTime& time) {
    if (!started_) {
        started_ = true;
        delayLeft_ = delay_;
        Sample(factor_, false);
        return;
    }
    float delta = ignoreTimeScale_ ? time.UnscaledDelta() : time.Delta();
    // With 0.01 s of delay left and a delta of 0.016 s, delayLeft_ becomes -0.006 and the factor
    // moves by 0.006 s.
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= delta;
        if (delayLeft_ > 0.0f) return;
        delta = -delayLeft_;  // what is left of the frame past the delay counts
        delayLeft_ = 0.0f;
    }
    // A duration of 0 or less crosses the whole range in one step, which also avoids dividing by
    // zero.
    const float step = duration_ > 0.0f ? delta / duration_ : 1.0f;
    factor_ += forward_ ? step : -step;

    if (style_ == Style::Loop) {
        // 1.25 wraps to 0.25; in reverse, -0.25 wraps to 0.75, because floor gives -1. Exactly 1
        // stays 1.
        if (factor_ > 1.0f) factor_ -= std::floor(factor_);
        if (factor_ < 0.0f) factor_ -= std::floor(factor_);
    } else if (style_ == Style::PingPong) {
        if (factor_ > 1.0f) {
            // An overshoot to 1.2 folds back to 0.8 and the factor then falls.
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            forward_ = false;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            forward_ = true;
        }
    }

    const bool done = style_ == Style::Once && (forward_ ? factor_ >= 1.0f : factor_ <= 0.0f);
    if (!done) {
        Sample(factor_, false);
        return;
    }
    factor_ = Mathf::Clamp01(factor_);
    Sample(factor_, true);
    Finish();
}

void Tween::Finish() {
    const Direction direction = CurrentDirection();
    // Disabled before any callback runs, so a callback that plays the tween again leaves it
    // enabled.
    SetEnabled(false);
    // The one-shots leave before anything is called, so a callback that adds one adds it for the next finish.
    calling_.clear();
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        calling_.push_back(*it);
        it = it->handle == 0 ? listeners_.erase(it) : it + 1;
    }
    Ref<Tween> alive(this);
    for (size_t i = 0; i < calling_.size(); ++i) {
        if (!alive) return;
        // A lasting listener removed by an earlier callback of this finish is not called.
        const int handle = calling_[i].handle;
        if (handle != 0) {
            bool present = false;
            for (const Listener& l : listeners_)
                present = present || l.handle == handle;
            if (!present) continue;
        }
        Finished call = calling_[i].call;
        call(*this, direction);
    }
}

void Tween::AddOneShotOnFinished(Finished callback) {
    listeners_.push_back({0, std::move(callback)});
}

int Tween::AddOnFinished(Finished callback) {
    const int handle = nextHandle_++;
    listeners_.push_back({handle, std::move(callback)});
    return handle;
}

bool Tween::RemoveOnFinished(int handle) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        // Handle 0 is shared by the one-shots, so it never matches and they cannot be removed this
        // way.
        if (it->handle != handle || handle == 0) continue;
        listeners_.erase(it);
        return true;
    }
    return false;
}

void Tween::ClearOnFinished() {
    // Called from a finish callback, this stops the lasting listeners still waiting, but one-shots
    // already moved to calling_ still run.
    listeners_.clear();
}

}  // namespace engine
