#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"

// The interface demo's click counter: a button's binding calls Count, and the label shows how often.
class DemoCounter : public engine::Behaviour {
public:
    int Clicks() const { return clicks_; }
    void Count();

    static void Describe(engine::ClassBuilder<DemoCounter>& c);

protected:
    void Start() override { Show(); }

private:
    void Show();

    engine::Ref<engine::Text> label_;
    int clicks_ = 0;
};
