/*
 * Reports whether the bubble's own object is switched on and plays its closing animation; without
 * an animator PlayClose does nothing, and the pool still takes the bubble away.
 */
#include "screens/boiler/BubbleDropForBoiler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BubbleDropForBoiler, engine::Behaviour)

void BubbleDropForBoiler::Describe(engine::ClassBuilder<BubbleDropForBoiler>& c) {
    c.Field("animator", &BubbleDropForBoiler::animator);
}

bool BubbleDropForBoiler::IsActive() const {
    return Owner().ActiveSelf();
}

void BubbleDropForBoiler::PlayClose() {
    if (engine::Animator* a = animator.Get()) a->Play(Off.Hash());
}
