#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "visuals/PopOnEnable.h"

namespace engine {
class Object;
}  // namespace engine

// A figure that pops when it shows and then hops up and down for as long as it stays shown, squashing before each
// take-off and on each landing. The static JumpAnimation hops any object from any host behaviour.
class AnimJumping : public PopOnEnable {
public:
    static constexpr float kCrouchTime = 0.15f;
    static constexpr float kTakeOffTime = 0.3f;
    static constexpr float kLandingTime = 0.6f;
    // The flight covers its arc in two thirds of a second.
    static constexpr float kFlightSpeed = 1.5f;

    float JumpHeight = 0.8f;
    // Jump along the target's own up direction, else the world's.
    bool JumpInLocalSpace = true;
    // The target's local scale when the object was created.
    engine::Vector3 baseScale = engine::Vector3::One();

    // Hops the target by the offset at the top of each jump, once or for ever, squashing around the base scale
    // (the scale the target has when the first jump begins, when none is given). It ends early when the target
    // is destroyed.
    static engine::Routine JumpAnimation(engine::Ref<engine::Object> target, engine::Vector3 offset, bool looped,
                                         std::optional<engine::Vector3> baseScale = std::nullopt);
    // The same, by a height along the world's up.
    static engine::Routine JumpAnimation(engine::Ref<engine::Object> target, float height, bool looped,
                                         std::optional<engine::Vector3> baseScale = std::nullopt);

    static void Describe(engine::ClassBuilder<AnimJumping>& c);

protected:
    void Awake() override;
    void OnEnable() override;
};
