#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"

// Starts every animation of a group at a random time and speed each time the group shows, so that copies of one
// object do not move in step.
class AnimationsRandomize : public engine::Behaviour {
public:
    static constexpr float kLegacyFade = 0.1f;

    // The lowest and highest speed.
    engine::Vector2 SpeedRange{1.0f, 1.0f};
    // Left empty, every state machine among the object and its descendants, inactive ones included.
    std::vector<engine::Ref<engine::Animator>> Mecanim;
    // Left empty, every clip player found the same way.
    std::vector<engine::Ref<engine::ClipPlayer>> Legacy;

    static void Describe(engine::ClassBuilder<AnimationsRandomize>& c);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float RandomSpeed() const;
};
