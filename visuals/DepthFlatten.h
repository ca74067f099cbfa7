#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Plane.h"
#include "engine/reflect/ClassBuilder.h"

// Slides its object along the main camera's line of sight onto the ground, so that it lies flat at y = 0 yet keeps
// its place on screen under the town's orthographic camera.
class DepthFlatten : public engine::Behaviour {
public:
    static inline const engine::Plane groundPlane{};

    static void Describe(engine::ClassBuilder<DepthFlatten>&) {}

protected:
    void OnEnable() override;
};
