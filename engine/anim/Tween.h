#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Animated.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// The base of every tween: a behaviour that, while enabled, moves a factor between 0 and 1 over a duration and
// hands the eased factor to OnUpdate, where each tween class writes its value. Disabling it pauses it.
//
// Timing: a tween newly enabled (by a play, a reset, Begin or its enabled flag) counts nothing in its first
// animation step: it samples its factor there and starts counting its delay. From the next step the factor moves by
// the frame's delta ÷ duration, in the current direction. A once tween samples its end exactly in the step its time
// runs out, disables itself and then calls its finish callbacks; a loop wraps and a ping-pong turns at each end,
// and neither finishes. Switching a running loop to once lets the current cycle play to its end.
class Tween : public Behaviour, public Animated {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, Curve };
    enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
    using Finished = std::function<void(Tween& tween, Direction direction)>;

    Tween() = default;
    Tween(const Tween& other);

    float Duration() const { return duration_; }
    void SetDuration(float seconds);
    float Delay() const { return delay_; }
    void SetDelay(float seconds) { delay_ = seconds; }
    Style GetStyle() const { return style_; }
    void SetStyle(Style style) { style_ = style; }
    Method GetMethod() const { return method_; }
    void SetMethod(Method method) { method_ = method; }
    const AnimationCurve& Curve() const { return curve_; }
    void SetCurve(AnimationCurve curve) { curve_ = std::move(curve); }
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    // The factor before easing, 0 at the start and 1 at the end.
    float Factor() const { return factor_; }
    void SetFactor(float factor) { factor_ = factor; }
    // The way the factor moves now.
    Direction CurrentDirection() const { return forward_ ? Direction::Forward : Direction::Reverse; }

    // The factor goes to the start of the current direction (0 forward, 1 reverse), is sampled, and the delay
    // starts again.
    void ResetToBeginning();
    void PlayForward() { Play(Direction::Forward); }
    void PlayReverse() { Play(Direction::Reverse); }
    // Turns to the direction (Toggle: the other one) and enables the tween. A running tween keeps its factor.
    void Play(Direction direction);
    void Toggle() { Play(Direction::Toggle); }
    // Writes the value at the factor (clamped to 0..1) through the easing.
    void Sample(float factor, bool isFinished);

    // Called once, at the next finish, then dropped.
    void AddOneShotOnFinished(Finished callback);
    // Called at every finish until removed by the answered handle.
    int AddOnFinished(Finished callback);
    bool RemoveOnFinished(int handle);
    void ClearOnFinished();

    // Each tween class sets its start or end to what its target shows now.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    void Animate(const FrameTime& time) override;

    // The tween of class T on the object (one is added when there is none), restarted at factor 0, forward, once,
    // with the duration, and enabled. A duration of 0 or less samples the end as finished at once and leaves the
    // tween disabled, calling no finish callback.
    template <class T>
    requires std::is_base_of_v<Tween, T>
    static T* Begin(Object& object, float duration) {
        return Begin<T>(object, duration, [](T&) {});
    }
    // The same, with `setup` run on the tween before the restart (so before a duration of 0 samples the end).
    template <class T, class Setup>
    requires std::is_base_of_v<Tween, T>
    static T* Begin(Object& object, float duration, Setup&& setup) {
        T* tween = object.GetComponent<T>();
        if (!tween) tween = object.AddComponent<T>();
        setup(*tween);
        tween->Restart(duration);
        return tween;
    }

    static void Describe(ClassBuilder<Tween>& c);

protected:
    // The eased factor; the value at it is the tween class's. `isFinished` is true for the last sample of a run.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    void OnLiveChanged(bool live) final;
    void Restart(float duration);
    void Finish();
    float Ease(float factor) const;

    float duration_ = 1.0f;
    float delay_ = 0.0f;
    Style style_ = Style::Once;
    Method method_ = Method::Linear;
    AnimationCurve curve_;
    bool ignoreTimeScale_ = true;
    float factor_ = 0.0f;
    bool forward_ = true;
    bool started_ = false;  // the first step of this run sampled and began the delay
    float delayLeft_ = 0.0f;

    struct Listener {
        int handle = 0;  // 0: one-shot
        Finished call;
    };
    std::vector<Listener> listeners_;
    std::vector<Listener> calling_;  // reused at every finish
    int nextHandle_ = 1;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<Tween::Style>, std::string_view name) {
    if (name == "Once") return 0;
    if (name == "Loop") return 1;
    if (name == "PingPong") return 2;
    return std::nullopt;
}

inline std::optional<int64_t> ReadEnumName(std::type_identity<Tween::Method>, std::string_view name) {
    if (name == "Linear") return 0;
    if (name == "EaseIn") return 1;
    if (name == "EaseOut") return 2;
    if (name == "EaseInOut") return 3;
    if (name == "Curve") return 4;
    return std::nullopt;
}

}  // namespace engine
