#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

// Kept for scripts that name it: the delivery helicopter it would fly is not part of the game, so it completes
// and shows nothing.
class TutorialActionPlayHeli : public TutorialAction {
public:
    std::string EffectName = "DeliveryHeli";
    std::string PoolName = "DeliveryHeli";

    static void Describe(engine::ClassBuilder<TutorialActionPlayHeli>& c);
    std::string Autoname() override { return "PlayHeli"; }

protected:
    void Begin() override { Complete(); }
};
