/*
 * Steps a layered state machine and poses its object from the result. Public calls go through
 * Touch or Settle first, where needed, so that a due run is started and frames sat out at rest are
 * made up before state is read or changed. Each step advances a layer's playing states, fires
 * their clip events, moves a blend on and then looks for a transition; once the layers are done,
 * Pose mixes their clips. Event handlers may destroy the animator or replace its run, so the
 * stepping code holds a Ref and compares runSerial_ after calling out.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"

namespace engine {

ENGINE_REGISTER_CLASS(Animator, Behaviour)

Animator::Animator(const Animator& other)
    : Behaviour(other), Animated(other), controller_(other.controller_), speed_(other.speed_) {}

// Just the controller and speed are described as fields; the run itself is rebuilt by BeginRun.
void Animator::Describe(ClassBuilder<Animator>& c) {
    c.Field("controller", &Animator::controller_).Field("speed", &Animator::speed_);
}

void Animator::OnLiveChanged(bool live) {
    Owner().GetRuntime().Animation().Follow(*this, live);
}

void Animator::OnEnable() {
    // Starts the run now unless an earlier touch during this enabling did so; restartDue_ is then
    // already false, and what was written since is kept.
    Touch();
}

void Animator::OnDisable() {
    // Marks the restart without clearing anything, so values and states stay readable until
    // BeginRun replaces them.
    restartDue_ = true;
    disabledFrame_ = Owner().GetRuntime().Time().FrameCount();
}

bool Animator::IsInitialized() const {
    if (!initialized_ || !controller_) return false;
    // Disabled in frame 100, the run still counts as initialized for the rest of frame 100 and no
    // longer in frame 101.
    return !restartDue_ || disabledFrame_ == Owner().GetRuntime().Time().FrameCount();
}

void Animator::SetSpeed(float speed) {
    // Frames sat out must be counted at the old speed, so they are settled before it changes.
    Settle();
    speed_ = speed;
}

void Animator::SetController(AnimatorController* controller) {
    // Wakes the machine before the swap, because the new controller may have clips or transitions
    // and so may not be allowed to rest.
    if (InAnimationStage()) Owner().GetRuntime().Animation().Wake(*this);
    controller_ = controller;
    values_.clear();
    layers_.clear();
    bindings_.clear();
    initialized_ = false;
    restartDue_ = true;
    // Changed even if no new run can begin, so that a step whose event handler made this call
    // stops before using the cleared layers.
    ++runSerial_;
    Touch();
}

// Parameters need no check here: without transitions they can affect nothing but state speeds,
// which CatchUp applies.
bool Animator::Still() const {
    const AnimatorController* c = controller_.Get();
    if (!c) return false;
    for (const auto& layer : c->layers) {
        if (!layer.transitions.empty()) return false;
        for (const auto& state : layer.states)
            if (state.clip != nullptr) return false;
    }
    return true;
}

void Animator::Settle() const {
    // The stage's steps are the machine's own state: a read of them is no change.
    if (InAnimationStage()) Owner().GetRuntime().Animation().Settle(const_cast<Animator&>(*this));
}

// True means only that there is a controller. On an inactive object no run begins and layers_ may
// be empty, so callers that need layers test for that too.
bool Animator::Touch() {
    Settle();
    AnimatorController* c = controller_.Get();
    if (!c) {
        initialized_ = false;
        return false;
    }
    if (restartDue_ && IsActiveAndEnabled()) BeginRun();
    // Written before the first run (on an object not yet active): defaults until the run starts.
    if (values_.size() != c->parameters.size()) ResetValues();
    return true;
}

void Animator::ResetValues() {
    const auto& parameters = controller_->parameters;
    values_.resize(parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const auto& p = parameters[i];
        // A trigger starts unset whatever its authored default, so none is pending when a run
        // begins.
        values_[i] = Value{p.defaultFloat, p.defaultInt, p.defaultBool && p.type != ParameterType::Trigger};
    }
}

// Needs a controller. Sizes layers_ and bindings_ to match the controller's layers and states,
// which the indexing elsewhere relies on.
void Animator::BeginRun() {
    AnimatorController& c = *controller_;
    restartDue_ = false;
    initialized_ = true;
    ++runSerial_;
    ResetValues();
    layers_.assign(c.layers.size(), {});
    bindings_.assign(c.layers.size(), {});
    for (size_t i = 0; i < c.layers.size(); ++i) {
        bindings_[i].assign(c.layers[i].states.size(), -1);
        // Fresh lets the first step fire an event at time 0. A layer without states keeps state
        // -1, which stepping and posing skip.
        if (!c.layers[i].states.empty()) layers_[i].current = Playing{c.layers[i].defaultIndex, 0.0f, true};
    }
    pose_.Reset(&Owner());
}

int Animator::LayerCount() const {
    return controller_ ? static_cast<int>(controller_->layers.size()) : 0;
}

std::vector<Animator::ParameterInfo> Animator::Parameters() const {
    std::vector<ParameterInfo> out;
    if (const AnimatorController* c = controller_.Get())
        for (const auto& p : c->parameters)
            out.push_back({p.name, p.hash, p.type});
    return out;
}

bool Animator::HasParameter(int32_t hash) const {
    if (const AnimatorController* c = controller_.Get()) return c->ParameterIndex(hash) >= 0;
    return loose_.contains(hash);
}

// Null only when a controller is set but lacks the parameter; getters then answer zero or false
// and setters do nothing. Without a controller the hash gets its own slot in loose_. The pointer
// is for immediate use, since a restart or a controller change can resize or clear the values.
Animator::Value* Animator::ValueOf(int32_t hash, ParameterType /*type*/) {
    if (!Touch()) return &loose_[hash];
    const int index = controller_->ParameterIndex(hash);
    return index >= 0 ? &values_[index] : nullptr;
}

float Animator::GetFloat(int32_t hash) {
    const Value* v = ValueOf(hash, ParameterType::Float);
    return v ? v->f : 0.0f;
}
// Float, integer and bool are separate fields of a Value with no conversion between them: a number
// set here is not what GetInteger reads.
void Animator::SetFloat(int32_t hash, float value) {
    if (Value* v = ValueOf(hash, ParameterType::Float)) v->f = value;
}
int Animator::GetInteger(int32_t hash) {
    const Value* v = ValueOf(hash, ParameterType::Integer);
    return v ? v->i : 0;
}
void Animator::SetInteger(int32_t hash, int value) {
    if (Value* v = ValueOf(hash, ParameterType::Integer)) v->i = value;
}
bool Animator::GetBool(int32_t hash) {
    const Value* v = ValueOf(hash, ParameterType::Bool);
    return v && v->b;
}
void Animator::SetBool(int32_t hash, bool value) {
    if (Value* v = ValueOf(hash, ParameterType::Bool)) v->b = value;
}
// Stays set until StepLayer takes a transition conditioned on it or ResetTrigger clears it.
void Animator::SetTrigger(int32_t hash) {
    if (Value* v = ValueOf(hash, ParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(int32_t hash) {
    if (Value* v = ValueOf(hash, ParameterType::Trigger)) v->b = false;
}

bool Animator::HasState(int layer, int32_t stateHash) const {
    const AnimatorController* c = controller_.Get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return false;
    return c->layers[layer].StateIndex(stateHash) >= 0;
}

// Needs a controller. A layer of 0 or more is only checked, not searched past; a negative one
// finds the first layer with the state. The answer is -1 when there is none.
int Animator::LayerWith(int32_t stateHash, int layer) const {
    const AnimatorController& c = *controller_;
    if (layer >= 0) return layer < static_cast<int>(c.layers.size()) && HasState(layer, stateHash) ? layer : -1;
    for (size_t i = 0; i < c.layers.size(); ++i)
        if (c.layers[i].StateIndex(stateHash) >= 0) return static_cast<int>(i);
    return -1;
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    if (!Touch() || layers_.empty()) return;
    // kCurrentState is no state's name to look up, so it skips the search and takes the layer as
    // given, or layer 0 for a negative one.
    const int l = stateHash == kCurrentState ? std::max(layer, 0) : LayerWith(stateHash, layer);
    if (l < 0 || l >= static_cast<int>(layers_.size())) return;
    const int state =
        stateHash == kCurrentState ? layers_[l].current.state : controller_->layers[l].StateIndex(stateHash);
    if (state < 0) return;
    if (normalizedTime == KeepTime) {
        LayerRun& run = layers_[l];
        // Already playing with no blend under way: leave its time alone.
        if (run.next.state < 0 && run.current.state == state) return;
        // Already blending into it: end the blend at once but keep the time the state has reached.
        if (run.next.state == state) {
            run.current = run.next;
            run.next = {};
            run.blend = run.duration = 0.0f;
            return;
        }
        // KeepTime is minus infinity and must not reach Enter, which multiplies it by the state's
        // length.
        normalizedTime = 0.0f;
    }
    Enter(l, state, normalizedTime, 0.0f);
}

void Animator::CrossFade(int32_t stateHash, float normalizedDuration, int layer, float normalizedTime) {
    if (!Touch() || layers_.empty()) return;
    const int l = LayerWith(stateHash, layer);
    if (l < 0) return;
    const LayerRun& run = layers_[l];
    // The duration is a share of the current state's length: 0.25 over a 2 second state blends for
    // 0.5 seconds. With no current state or a zero length it comes to 0, and Enter switches at
    // once.
    const float length = run.current.state >= 0 ? controller_->layers[l].states[run.current.state].Length() : 0.0f;
    Enter(l, controller_->layers[l].StateIndex(stateHash), normalizedTime, normalizedDuration * length);
}

void Animator::CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer, float normalizedTime) {
    if (!Touch() || layers_.empty()) return;
    const int l = LayerWith(stateHash, layer);
    if (l < 0) return;
    Enter(l, controller_->layers[l].StateIndex(stateHash), normalizedTime, seconds);
}

// Needs valid layer and state indices. Without a blend time, or with nothing to blend from, the
// state replaces the current one and any blend is dropped. Otherwise it becomes next and the blend
// starts from 0, replacing the target of a blend already running.
void Animator::Enter(int layer, int state, float normalizedTime, float blendSeconds) {
    LayerRun& run = layers_[layer];
    const Playing entered = Playing{state, normalizedTime * controller_->layers[layer].states[state].Length(), true};
    if (blendSeconds <= 0.0f || run.current.state < 0) {
        run.current = entered;
        run.next = {};
        run.blend = run.duration = 0.0f;
        return;
    }
    run.next = entered;
    run.blend = 0.0f;
    run.duration = blendSeconds;
}

// The parameter multiplies the authored speed: 2 with a parameter at 0.5 gives 1. An index outside
// values_, such as -1, leaves the authored speed. The animator's own speed_ is not included;
// Evaluate and CatchUp apply it.
float Animator::StateSpeed(const AnimatorController::State& s) const {
    float speed = s.speed;
    if (s.speedParameterIndex >= 0 && s.speedParameterIndex < static_cast<int>(values_.size()))
        speed *= values_[s.speedParameterIndex].f;
    return speed;
}

void Animator::Evaluate(float seconds) {
    if (!Touch() || layers_.empty()) return;
    const uint32_t serial = runSerial_;
    Ref<Animator> alive(this);
    for (size_t i = 0; i < layers_.size(); ++i) {
        StepLayer(static_cast<int>(i), seconds * speed_);
        // A handler may have destroyed this object or begun another run; checking alive first
        // keeps runSerial_ from being read on a destroyed one. The new run is not posed by this
        // call.
        if (!alive || runSerial_ != serial) return;
    }
    Pose();
}

void Animator::Animate(const FrameTime& time) {
    // The per-frame step never starts a run; that is left to the touches of enabling and of the
    // public calls.
    if (!initialized_ || restartDue_) return;
    // Asked before the step: a still machine's step calls nobody, so it is still here after it.
    const bool still = Still();
    Evaluate(time.Delta());
    if (still) Owner().GetRuntime().Animation().Rest(*this);
}

void Animator::CatchUp(std::span<const float> deltas) {
    // StepLayer for each frame, with what a still machine lacks left out: no events to fire, no transition to
    // take and no pose to write, so the times come out as the stepping would leave them.
    const AnimatorController* c = controller_.Get();
    if (!initialized_ || restartDue_ || !c) return;
    for (const float delta : deltas) {
        const float seconds = delta * speed_;
        for (size_t i = 0; i < layers_.size(); ++i) {
            const auto& states = c->layers[i].states;
            LayerRun& run = layers_[i];
            for (Playing* p : {&run.current, &run.next}) {
                if (p->state < 0) continue;
                p->time += seconds * StateSpeed(states[p->state]);
                p->fresh = false;
            }
            if (run.next.state < 0) continue;
            // The blend runs on the animator's speed alone, not on the speeds of its two states,
            // just as in StepLayer.
            run.blend += seconds;
            if (run.blend < run.duration) continue;
            run.current = run.next;
            run.next = {};
            run.blend = run.duration = 0.0f;
        }
    }
}

// Says whether a transition may start now; every condition must hold as well as the exit time. One
// with neither an exit time nor conditions is never taken.
bool Animator::TransitionReady(const AnimatorController::Transition& t, const LayerRun& run, int layer) const {
    if (t.toState < 0 || t.fromState == -2) return false;
    if (t.fromState >= 0 && t.fromState != run.current.state) return false;
    // From any state: not into the state that plays already, or it would start again every frame.
    if (t.fromState == -1 && t.toState == run.current.state) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;
    // The normalized time is not wrapped, so 1.5 seconds into a 2 second state meets an exit time
    // of 0.75, and later loops meet it still. A state of zero length stays at 0.
    if (t.hasExitTime && Info(layer, run.current).normalizedTime < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        // A condition without a resolved parameter blocks the transition. StepLayer relies on this
        // when it indexes parameters to clear triggers.
        if (c.parameterIndex < 0) return false;
        const Value& v = values_[c.parameterIndex];
        const ParameterType type = controller_->parameters[c.parameterIndex].type;
        // Comparisons read the float field for Float parameters and the integer field for the
        // other types; If and IfNot read the bool.
        const float number = type == ParameterType::Float ? v.f : static_cast<float>(v.i);
        bool met = false;
        switch (c.mode) {
            case AnimatorController::ConditionMode::If:
                met = v.b;
                break;
            case AnimatorController::ConditionMode::IfNot:
                met = !v.b;
                break;
            case AnimatorController::ConditionMode::Greater:
                met = number > c.threshold;
                break;
            case AnimatorController::ConditionMode::Less:
                met = number < c.threshold;
                break;
            case AnimatorController::ConditionMode::Equals:
                met = number == c.threshold;
                break;
            case AnimatorController::ConditionMode::NotEqual:
                met = number != c.threshold;
                break;
        }
        if (!met) return false;
    }
    return true;
}

void Animator::StepLayer(int index, float seconds) {
    const AnimatorController::Layer& layer = controller_->layers[index];
    const uint32_t serial = runSerial_;
    Ref<Animator> alive(this);
    // Moves one side of the blend and fires its events. Answers false when the run is gone, after
    // which neither layers_ nor the controller's layer may be touched.
    auto advance = [&](bool next) {
        Playing& p = next ? layers_[index].next : layers_[index].current;
        if (p.state < 0) return true;
        const AnimatorController::State& s = layer.states[p.state];
        const float from = p.time;
        p.time += seconds * StateSpeed(s);
        FireEvents(s, next ? layers_[index].next : layers_[index].current, from);
        return alive && runSerial_ == serial;
    };
    // Both states advance and fire events during a blend, whatever their weights.
    if (!advance(false) || !advance(true)) return;
    LayerRun& run = layers_[index];
    if (run.next.state >= 0) {
        run.blend += seconds;
        // No transition is looked for while a blend is unfinished. The step that finishes it goes
        // on below and may start the next one at once.
        if (run.blend < run.duration) return;
        run.current = run.next;
        run.next = {};
        run.blend = run.duration = 0.0f;
    }
    // Transitions from any state come first, then those of the current state, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : layer.transitions) {
            if ((pass == 0) != (t.fromState == -1) || !TransitionReady(t, run, index)) continue;
            // Triggers are used up only by the transition actually taken; one that fails another
            // condition leaves them set.
            for (const auto& c : t.conditions)
                if (controller_->parameters[c.parameterIndex].type == ParameterType::Trigger)
                    values_[c.parameterIndex].b = false;
            const float length = layer.states[run.current.state].Length();
            // One transition per step. A duration that is not fixed is a share of the state being
            // left: 0.1 of a 3 second state is 0.3 seconds.
            Enter(index, t.toState, 0.0f, t.fixedDuration ? t.duration : t.duration * length);
            return;
        }
    }
}

void Animator::FireEvents(const AnimatorController::State& s, Playing& p, float from) {
    const bool includeFrom = p.fresh;
    // Cleared before any handler runs, since a handler may replace the run that p belongs to. An
    // event at the start time is thus included on the first step only, and later steps do not fire
    // their starting point twice.
    p.fresh = false;
    const AnimationClip* clip = s.clip.Get();
    if (!clip) return;
    const uint32_t serial = runSerial_;
    Ref<Animator> alive(this);
    clip->EventsBetween(from, p.time, includeFrom, clip->wrapMode, [&](const AnimationClip::Event& e) {
        e.Deliver(Owner());
        return alive && runSerial_ == serial;
    });
}

// Binds the state's clip on first use and remembers the index. A state without a clip stays at -1.
int Animator::BindingOf(int layer, int state) {
    int& binding = bindings_[layer][state];
    if (binding < 0) {
        const AnimationClip* clip = controller_->layers[layer].states[state].clip.Get();
        if (clip) binding = pose_.Bind(*clip);
    }
    return binding;
}

void Animator::Pose() {
    pose_.Begin();
    for (size_t i = 0; i < layers_.size(); ++i) {
        const LayerRun& run = layers_[i];
        const auto& states = controller_->layers[i].states;
        // Weight of the incoming state: 0.1 seconds into a 0.4 second blend gives 0.25, leaving
        // 0.75 for the current one. Outside a blend the current state has it all.
        const float w =
            run.next.state >= 0 && run.duration > 0.0f ? std::clamp(run.blend / run.duration, 0.0f, 1.0f) : 0.0f;
        auto add = [&](const Playing& p, float weight) {
            if (p.state < 0 || weight <= 0.0f) return;
            const AnimationClip* clip = states[p.state].clip.Get();
            if (!clip) return;
            // State times grow without wrapping, so the clip's wrap mode is applied here, at the
            // point of sampling.
            pose_.Add(BindingOf(static_cast<int>(i), p.state), clip->WrapTime(p.time, clip->wrapMode), weight);
        };
        add(run.current, 1.0f - w);
        add(run.next, w);
    }
    pose_.Apply(true);
}

// Drops the old bindings, which belong to the pose just reset, and binds all states at once rather
// than when each first plays. Before a run there are no bindings and only the pose is reset.
void Animator::Rebind() {
    if (!controller_) return;
    pose_.Reset(&Owner());
    for (size_t l = 0; l < bindings_.size(); ++l) {
        std::fill(bindings_[l].begin(), bindings_[l].end(), -1);
        for (size_t s = 0; s < bindings_[l].size(); ++s)
            BindingOf(static_cast<int>(l), static_cast<int>(s));
    }
}

// An absent state or layer gives a default StateInfo, which is how NextState answers outside a
// transition. The speed reported leaves out the animator's own speed_.
Animator::StateInfo Animator::Info(int layer, const Playing& p) const {
    if (!controller_ || p.state < 0 || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return {};
    const AnimatorController::State& s = controller_->layers[layer].states[p.state];
    const float length = s.Length();
    return {s.nameHash, s.tagHash, length, length > 0.0f ? p.time / length : 0.0f, StateSpeed(s), s.Loops()};
}

Animator::StateInfo Animator::CurrentState(int layer) const {
    // A resting machine's times lag behind, so the frames it sat out are added before they are
    // read.
    Settle();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[layer].current);
}

Animator::StateInfo Animator::NextState(int layer) const {
    Settle();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    Settle();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next.state >= 0;
}

}  // namespace engine
