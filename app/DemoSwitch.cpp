/*
 * Sets one animator trigger from either a click or a timer, both sharing one wait.
 */
#include "app/DemoSwitch.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoSwitch, engine::Behaviour)

void DemoSwitch::Describe(engine::ClassBuilder<DemoSwitch>& c) {
    c.Field("animator", &DemoSwitch::animator_)
        .Field("trigger", &DemoSwitch::trigger_)
        .Field("interval", &DemoSwitch::interval_);
}

void DemoSwitch::Update() {
    wait_ += Owner().GetRuntime().Time().Delta();
    const bool due = interval_ > 0.0f && wait_ >= interval_;
    if (!due && !engine::Input::GetMouseButtonDown(0)) return;
    // A click restarts the wait too: with interval 2, a click at 1.5 seconds puts the next timed
    // trigger at 3.5.
    wait_ = 0.0f;
    if (animator_) animator_->SetTrigger(trigger_);
}
