#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class EntityBase;

// The part on the root of every entity's view object.
class EntityView : public engine::Behaviour {
public:
    // The entity shown; none once the entity has let go of the view.
    engine::Ref<EntityBase> Entity;

    // Where the views of child entities hang: a child object "childs", made on first request under the view's
    // object, or under its first child when the view object already has children (keeping its world position).
    engine::Object* ChildNode();

private:
    engine::Ref<engine::Object> childNode_;
};
