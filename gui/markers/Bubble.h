#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

class BubbleGroup;

// The base of every bubble over a map object: one slot of a group laid out on an arc.
class Bubble : public engine::Behaviour {
public:
    // The group whose slot it fills, set by the layout (authored as "Owner").
    engine::Ref<BubbleGroup> OwnerGroup;

    // Told the angle of its slot, in degrees; the plain bubble stays as it is.
    virtual void SetRotation(float /*degrees*/) {}

    static void Describe(engine::ClassBuilder<Bubble>& c);
};
