#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/input/IClickable.h"

// Passes a tap on its object on to another behaviour, which must take taps.
class TapPasser : public engine::Behaviour, public IClickable {
public:
    engine::Ref<engine::Behaviour> Target;

    // Nothing without a target. A target that takes no taps is a fault of the content: it throws, and the
    // delivery logs it.
    void OnTap() override;

    static void Describe(engine::ClassBuilder<TapPasser>& c);
};
