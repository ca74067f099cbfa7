/*
 * Shifts the object by Value along the main camera's current forward direction on each Apply,
 * starting from wherever it stands, so repeated calls add up instead of restoring one offset.
 */
#include "visuals/DepthOffset.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(DepthOffset, engine::Behaviour)

void DepthOffset::Describe(engine::ClassBuilder<DepthOffset>& c) {
    c.Field("Value", &DepthOffset::Value).Operation("Apply", &DepthOffset::Apply);
}

void DepthOffset::Apply() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + camera->GetTransform().Forward() * Value);
}
