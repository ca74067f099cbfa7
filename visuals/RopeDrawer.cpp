#include "visuals/RopeDrawer.h"

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(RopeDrawer, engine::Behaviour)

void RopeDrawer::Describe(engine::ClassBuilder<RopeDrawer>& c) {
    c.Field("Target", &RopeDrawer::Target);
}

void RopeDrawer::Update() {
    if (!Target) return;
    engine::Transform& transform = GetTransform();
    const engine::Vector3 toTarget = Target->GetTransform().Position() - transform.Position();
    // A target on the rope's own end has no direction to turn to: the rope keeps its heading and shrinks to
    // nothing.
    const engine::Vector3 direction = toTarget.Normalized();
    if (direction != engine::Vector3::Zero()) transform.SetRotation(engine::Quaternion::LookRotation(direction));
    engine::Vector3 scale = transform.LocalScale();
    scale.z = toTarget.Magnitude();
    transform.SetLocalScale(scale);
}
