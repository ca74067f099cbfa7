/*
 * Relays play and stop calls to one particle system and ignores them while there is none.
 */
#include "visuals/AnimatorParticleController.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(AnimatorParticleController, engine::Behaviour)

void AnimatorParticleController::Describe(engine::ClassBuilder<AnimatorParticleController>& c) {
    c.Field("Target", &AnimatorParticleController::Target)
        .Operation("Play", &AnimatorParticleController::Play)
        .Operation("Stop", &AnimatorParticleController::Stop);
}

void AnimatorParticleController::Awake() {
    // An authored target wins over the search, which runs only once, so a system added later is
    // not picked up.
    if (!Target) Target = Owner().GetComponentInChildren<engine::ParticleSystem>();
}

void AnimatorParticleController::Play() {
    if (Target) Target->Play();
}

void AnimatorParticleController::Stop() {
    if (Target) Target->Stop();
}
