#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/StringHashed.h"

namespace engine {
class Animator;
}

// The box bubble over the farm the player has to tap in the boiler game. It plays "start" as it comes out of the
// pool and "off" as the bubble moves on.
class BubbleDropForBoiler : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

    static inline const StringHashed Start{"start"};
    static inline const StringHashed Off{"off"};

    bool IsActive() const;
    void PlayClose();

    static void Describe(engine::ClassBuilder<BubbleDropForBoiler>& c);
};
