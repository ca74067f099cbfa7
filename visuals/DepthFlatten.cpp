#include "visuals/DepthFlatten.h"

#include "engine/core/Object.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(DepthFlatten, engine::Behaviour)

void DepthFlatten::OnEnable() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Transform& transform = GetTransform();
    const engine::Vector3 position = transform.Position();
    const engine::Vector3 forward = camera->GetTransform().Forward();
    const engine::Ray ray(position, position.y < 0.0f ? forward : -forward);
    // The signed distance, so a plane behind the ray pulls the object back; parallel: 0, and it stays.
    float enter = 0.0f;
    groundPlane.Raycast(ray, enter);
    transform.SetPosition(ray.GetPoint(enter));
}
