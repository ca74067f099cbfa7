/*
 * Registers the stage as Visual/PlayHeli and describes its two authored names; no effect is
 * started from here.
 */
#include "scripting/stages/TutorialActionPlayHeli.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TutorialActionPlayHeli, TutorialAction)

void TutorialActionPlayHeli::Describe(engine::ClassBuilder<TutorialActionPlayHeli>& c) {
    c.Constant("Name", "Visual/PlayHeli")
        .Field("EffectName", &TutorialActionPlayHeli::EffectName)
        .Field("PoolName", &TutorialActionPlayHeli::PoolName);
}
