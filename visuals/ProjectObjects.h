#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// An authoring button that drops decorations onto the ground: each direct child is cast along its forward
// direction (times Dir) onto the colliders of the Mask layers and placed where it hits. The game never runs it.
class ProjectObjects : public engine::Behaviour {
public:
    static constexpr float kBackOff = 5000.0f;
    static constexpr float kReach = 10000.0f;

    uint32_t Mask = 0;
    float Dir = 1.0f;

    // The button: each child is moved back out of its own way first, so the cast cannot hit the child itself;
    // a child whose cast hits nothing goes back where it stood.
    void Execute();

    static void Describe(engine::ClassBuilder<ProjectObjects>& c) {
        c.Field("Mask", &ProjectObjects::Mask)
            .Field("Dir", &ProjectObjects::Dir)
            .Operation("Execute", &ProjectObjects::Execute);
    }
};
