#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPose.h"
#include "engine/anim/NameHash.h"
#include "engine/core/Animated.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// Runs an AnimatorController on its object: named parameters, layers in states, transitions on conditions and
// exit times, and the states' clips posing the objects below (cross-fades blend numbers linearly; a stepped
// property follows the heavier state). Parameters and states are named by NameHash.
//
// A run lasts from an enable with a controller to the next disable. The next enable starts again at the default
// states with default values; until then the last states and values stay readable, so another behaviour's
// disable step can save them. What other behaviours write during the enabling itself, before or after this one's
// enable step, is kept: the restart happens at the first touch of the new run.
//
// Without a controller play, cross-fade and evaluate do nothing and has-state is false, without a line; parameter
// writes are kept by hash and read back. An assigned controller starts from its own defaults.
class Animator : public Behaviour, public Animated {
public:
    using ParameterType = AnimatorController::ParameterType;

    struct ParameterInfo {
        std::string name;
        int32_t nameHash = 0;
        ParameterType type = ParameterType::Float;
    };
    struct StateInfo {
        int32_t shortNameHash = 0;
        int32_t tagHash = 0;
        float length = 0.0f;          // seconds
        float normalizedTime = 0.0f;  // whole loops count: 2.5 after two and a half
        float speed = 1.0f;
        bool loop = false;
        bool IsName(std::string_view name) const { return shortNameHash == NameHash::Of(name); }
        bool IsTag(std::string_view tag) const { return tagHash == NameHash::Of(tag); }
    };

    Animator() = default;
    Animator(const Animator& other);

    AnimatorController* Controller() const { return controller_.Get(); }
    // Replaces (or with nullptr removes) the controller; a running machine starts the new one from its defaults.
    void SetController(AnimatorController* controller);
    bool HasController() const { return controller_ != nullptr; }
    // True from an enable with a controller until the end of the frame of the next disable, so every disable step
    // of that deactivation, before or after this one's, still sees the run it saves.
    bool IsInitialized() const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    int LayerCount() const;

    std::vector<ParameterInfo> Parameters() const;
    bool HasParameter(int32_t hash) const;
    bool HasParameter(std::string_view name) const { return HasParameter(NameHash::Of(name)); }
    float GetFloat(int32_t hash);
    float GetFloat(std::string_view name) { return GetFloat(NameHash::Of(name)); }
    void SetFloat(int32_t hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(NameHash::Of(name), value); }
    int GetInteger(int32_t hash);
    int GetInteger(std::string_view name) { return GetInteger(NameHash::Of(name)); }
    void SetInteger(int32_t hash, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(NameHash::Of(name), value); }
    bool GetBool(int32_t hash);
    bool GetBool(std::string_view name) { return GetBool(NameHash::Of(name)); }
    void SetBool(int32_t hash, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(NameHash::Of(name), value); }
    void SetTrigger(int32_t hash);
    void SetTrigger(std::string_view name) { SetTrigger(NameHash::Of(name)); }
    void ResetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(NameHash::Of(name)); }

    bool HasState(int layer, int32_t stateHash) const;
    // The time Play takes when none is given: a state already playing goes on where it is, any other starts.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();
    // The hash that names the layer's current state (the empty name's hash): Play(kCurrentState, layer, t) moves
    // the state the layer plays to another time.
    static constexpr int32_t kCurrentState = 0;
    // Enters the state at once at the normalised time (a layer below 0: the first layer that has the state; for
    // kCurrentState, the first layer).
    // Without a time, a state the layer already plays, or is blending into, goes on from where it is, so that
    // callers that name the state on every step (a walk while moving) do not hold it at its first pose.
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = KeepTime);
    void Play(std::string_view state, int layer = -1, float normalizedTime = KeepTime) {
        Play(NameHash::Of(state), layer, normalizedTime);
    }
    // Blends into the state over the duration, in lengths of the current state.
    void CrossFade(int32_t stateHash, float normalizedDuration, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = 0.0f) {
        CrossFade(NameHash::Of(state), normalizedDuration, layer, normalizedTime);
    }
    void CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer = -1, float normalizedTime = 0.0f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.0f) {
        CrossFadeInFixedTime(NameHash::Of(state), seconds, layer, normalizedTime);
    }

    StateInfo CurrentState(int layer) const;
    // The state a transition leads to; all zero outside a transition.
    StateInfo NextState(int layer) const;
    bool IsInTransition(int layer) const;

    // Moves the machine on by `seconds` (scaled by its speed) and poses; 0 poses the current states at once.
    void Evaluate(float seconds);
    // Finds the animated objects again and takes what they show now as the rest pose the machine writes where no
    // state animates them. States, times and parameters stay.
    void Rebind();

    void Animate(const FrameTime& time) override;
    void CatchUp(std::span<const float> deltas) override;

    static void Describe(ClassBuilder<Animator>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds
        bool fresh = false;
    };
    struct LayerRun {
        Playing current;
        Playing next;           // state -1 outside a transition
        float blend = 0.0f;     // seconds of the transition so far
        float duration = 0.0f;  // seconds the transition takes
    };

    void OnLiveChanged(bool live) final;
    // Starts the run when it is due (first touch after an enable); false without a controller.
    bool Touch();
    // A machine whose states pose nothing and lead nowhere on their own only moves its state times: it rests in
    // the animation stage, which hands it the frames it sat out before anything reads or changes it.
    bool Still() const;
    void Settle() const;
    void BeginRun();
    void ResetValues();
    Value* ValueOf(int32_t hash, ParameterType type);
    int LayerWith(int32_t stateHash, int layer) const;
    void Enter(int layer, int state, float normalizedTime, float blendSeconds);
    float StateSpeed(const AnimatorController::State& s) const;
    void StepLayer(int index, float seconds);
    bool TransitionReady(const AnimatorController::Transition& t, const LayerRun& run, int layer) const;
    void FireEvents(const AnimatorController::State& s, Playing& p, float from);
    void Pose();
    int BindingOf(int layer, int state);
    StateInfo Info(int layer, const Playing& p) const;

    Ref<AnimatorController> controller_;
    float speed_ = 1.0f;
    bool initialized_ = false;
    bool restartDue_ = true;
    uint32_t runSerial_ = 0;
    int64_t disabledFrame_ = -1;  // moves at every restart, so a step knows an event handler swapped the run
    std::vector<Value> values_;
    std::unordered_map<int32_t, Value> loose_;  // without a controller
    std::vector<LayerRun> layers_;
    std::vector<std::vector<int>> bindings_;  // per layer and state, -1 before first use
    ClipPose pose_;
};

}  // namespace engine
