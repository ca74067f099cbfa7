/*
 * Chooses between two driving states and a mirroring from where the target lies relative to Right
 * and the Forward captured in Awake, so later camera turns are not followed.
 */
#include "world/walkers/UnitAppearance2DCar.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(UnitAppearance2DCar, UnitAppearance2D)

using engine::Vector3;

void UnitAppearance2DCar::Awake() {
    UnitAppearance2D::Awake();
    if (engine::Camera* camera = engine::Camera::Main()) Forward = camera->GetTransform().Forward().Normalized();
}

void UnitAppearance2DCar::TurnToward(Vector3 target) {
    const Vector3 dir = (target - Trans().Position()).Normalized();
    const float a = Vector3::Dot(Right, dir);
    const float b = Vector3::Dot(Forward, dir);
    // Toward the camera the sides swap: a = 0.6, b = -0.8 gives -0.48, so a target on the right
    // mirrors.
    Reverted(a * b < 0.0f);
    if (IsAnimatorReady()) Animator->Play(b < 0.0f ? Hash::edet_vl : Hash::edet_vp);
}
