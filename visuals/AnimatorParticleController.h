#pragma once

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// Starts and stops one particle system from animation events.
class AnimatorParticleController : public engine::Behaviour {
public:
    // Left empty, the first particle system among the object and its active descendants.
    engine::Ref<engine::ParticleSystem> Target;

    void Play();
    void Stop();

    static void Describe(engine::ClassBuilder<AnimatorParticleController>& c);

protected:
    void Awake() override;
};
