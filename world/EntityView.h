#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class EntityBase;
class IEntityView;

// The part on the root of every entity's view object.
class EntityView : public engine::Behaviour {
public:
    // The entity shown; none once the entity has let go of the view.
    engine::Ref<EntityBase> Entity;
    // The view object's transform, taken when it wakes.
    engine::Transform* Transform = nullptr;

    EntityView() = default;
    // A copy shares nothing found by the original: its nodes and parts are its own.
    EntityView(const EntityView& other) : engine::Behaviour(other) {}

    // Where the views of child entities hang: a child object "childs", made on first request under the view's
    // object, or under its first child when the view object already has children (keeping its world position).
    engine::Object* ChildNode();
    // Where the view's bubbles sit: a child object made on first request and kept, at the view's own position.
    engine::Object* BubbleNode();
    // The IEntityView parts of the view object and everything below it, inactive ones included; found on first
    // request and kept.
    const std::vector<IEntityView*>& ViewInterfaces();

protected:
    void Awake() override;

private:
    engine::Ref<engine::Object> childNode_;
    engine::Ref<engine::Object> bubbleNode_;
    std::vector<engine::Ref<IEntityView>> interfaces_;
    std::vector<IEntityView*> found_;
    bool interfacesFound_ = false;
};
