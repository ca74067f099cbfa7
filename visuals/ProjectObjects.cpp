/*
 * Snaps the direct children onto colliders with one raycast each. Only positions change: a child
 * ends at the hit point or at its saved start, and keeps its rotation.
 */
#include "visuals/ProjectObjects.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ProjectObjects, engine::Behaviour)

void ProjectObjects::Execute() {
    for (engine::Object* child : Owner().Children()) {
        engine::Transform& t = child->GetTransform();
        const engine::Vector3 start = t.Position();
        const engine::Vector3 direction = t.Forward() * Dir;
        // The ray starts where the child stood, before it steps back.
        const engine::Ray ray(start, direction);
        // With Dir 1 a child at z 0 facing +z waits at z -5000 while the ray runs from 0 towards
        // 10000.
        t.SetPosition(start - t.Forward() * (kBackOff * Dir));
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(ray, hit, kReach, Mask))
            t.SetPosition(hit.point);
        else
            t.SetPosition(start);
    }
}
