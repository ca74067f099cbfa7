#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Transform;
}

// Keeps a sector's icon upright while the wheel under it turns, so the prizes stay readable during a spin.
class LookDown : public engine::Behaviour {
public:
    // Turns the transform upright at once.
    static void Apply(engine::Transform& transform);

    static void Describe(engine::ClassBuilder<LookDown>&) {}

protected:
    // After the frame's updates, so the turn the physics gave the wheel this frame is undone before drawing.
    void LateUpdate() override;
};
