#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// The animation demo's switch: fires the figure's trigger at each click, and every `interval` seconds besides,
// so that a run without a pointer shows the state machine too.
class DemoSwitch : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<DemoSwitch>& c);

protected:
    void Update() override;

private:
    engine::Ref<engine::Animator> animator_;
    std::string trigger_ = "switch";
    float interval_ = 2.0f;
    float wait_ = 0.0f;
};
