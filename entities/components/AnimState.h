#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityState.h"

// One line of a definition's animator table: the animation state its view plays in an entity state.
struct AnimState {
    EntityState State = EntityState::NONE;
    std::string Name;

    EntityState Index() const { return State; }
    void Index(EntityState state) { State = state; }

    static void Describe(engine::ClassBuilder<AnimState>& c) {
        c.Field("State", &AnimState::State);
        c.Field("Name", &AnimState::Name);
    }
};
