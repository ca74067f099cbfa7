#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"

namespace testsupport {

// A small state machine with one parameter of each kind and two layers of bare states (no clips, so they pose
// nothing and only keep time):
// - parameters: "random" and "level" (floats), "count" (an integer), "open" (a boolean), "switch" (a trigger), or
//   the same without "switch";
// - layer "Base": Idle (default, tagged "Wave"), Wave and Rest, each two seconds long and looping; "switch" takes
//   Idle to Wave;
// - layer "Face": Blink (default) and Smile, one second each, looping.
inline engine::AnimatorController* RigController(bool withSwitch = true) {
    using Ctrl = engine::AnimatorController;
    auto* c = engine::DataObject::Create<Ctrl>(withSwitch ? "rig" : "rig without switch");
    c->parameters = {{"random", Ctrl::ParameterType::Float},
                     {"level", Ctrl::ParameterType::Float, 0.25f},
                     {"count", Ctrl::ParameterType::Integer, 0, 2},
                     {"open", Ctrl::ParameterType::Bool}};
    if (withSwitch) c->parameters.push_back({"switch", Ctrl::ParameterType::Trigger});
    auto state = [](std::string name, float length, std::string tag = {}) {
        Ctrl::State s;
        s.name = std::move(name);
        s.tag = std::move(tag);
        s.length = length;
        s.loop = true;
        return s;
    };
    Ctrl::Layer base;
    base.name = "Base";
    base.defaultState = "Idle";
    base.states = {state("Idle", 2.0f, "Wave"), state("Wave", 2.0f), state("Rest", 2.0f)};
    if (withSwitch) base.transitions = {{"Idle", "Wave", {{"switch", Ctrl::ConditionMode::If}}}};
    Ctrl::Layer face;
    face.name = "Face";
    face.defaultState = "Blink";
    face.states = {state("Blink", 1.0f), state("Smile", 1.0f)};
    c->layers = {base, face};
    c->Prepare();
    return c;
}

inline engine::Animator* AddRigAnimator(engine::Object& object, bool withSwitch = true) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->SetController(RigController(withSwitch));
    return animator;
}

}  // namespace testsupport
