/*
 * Turns the names in a state machine into hashes and list indices, so that what plays it can work
 * with numbers instead of strings. Loading and code that edits the controller both end in Prepare,
 * which hashes the parameters, then goes layer by layer through states, default state and
 * transitions. Unknown names are logged and leave a negative index, except a default state, which
 * falls back to 0.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/NameHash.h"
#include "engine/core/AnimationStage.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(AnimatorController, DataObject)

void AnimatorController::Describe(ClassBuilder<AnimatorController>& c) {
    c.Field("parameters", &AnimatorController::parameters).Field("layers", &AnimatorController::layers);
}

void AnimatorController::OnAfterDeserialize() {
    Prepare();
}

int AnimatorController::ParameterIndex(int32_t hash) const {
    // With two parameters of one name, the first in the list is found.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::Layer::StateIndex(int32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Prepare() {
    // Machines that rested because this one's states posed nothing look again.
    AnimationStage::WakeAll();
    // Parameter hashes come first, because the lookups below compare against them and would miss a
    // parameter renamed since the last call.
    for (Parameter& p : parameters)
        p.hash = NameHash::Of(p.name);
    auto parameterIndex = [&](const std::string& name) {
        const int index = ParameterIndex(NameHash::Of(name));
        if (index < 0) Log::Error("state machine names an unknown parameter '" + name + "'", this);
        return index;
    };
    for (Layer& layer : layers) {
        for (State& s : layer.states) {
            s.nameHash = NameHash::Of(s.name);
            s.tagHash = NameHash::Of(s.tag);
            s.speedParameterIndex = s.speedParameter.empty() ? -1 : parameterIndex(s.speedParameter);
        }
        auto stateIndex = [&](const std::string& name) {
            const int index = layer.StateIndex(NameHash::Of(name));
            if (index < 0) Log::Error("state machine names an unknown state '" + name + "'", this);
            return index;
        };
        layer.defaultIndex = 0;
        // An unknown default gives -1, which max lifts to the first state. A layer without states
        // also ends at 0, so the index alone does not prove that a state exists.
        if (!layer.defaultState.empty()) layer.defaultIndex = std::max(stateIndex(layer.defaultState), 0);
        for (Transition& t : layer.transitions) {
            // A source that names no state never fires, rather than firing from any state.
            t.fromState = t.from.empty() ? -1 : stateIndex(t.from);
            if (!t.from.empty() && t.fromState < 0) t.fromState = -2;
            t.toState = stateIndex(t.to);
            for (Condition& c : t.conditions)
                c.parameterIndex = parameterIndex(c.parameter);
        }
    }
}

}  // namespace engine
