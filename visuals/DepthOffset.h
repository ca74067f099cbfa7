#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Moves its object along the main camera's line of sight by a set distance, when the author asks for it.
class DepthOffset : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<DepthOffset>& c);

    // Towards the camera's forward by Value world units (negative: towards the camera); nothing without a camera.
    void Apply();

    float Value = 1.0f;
};
