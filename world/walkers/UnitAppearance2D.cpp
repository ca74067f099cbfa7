/*
 * Faces a flat figure left or right by the sign of its x scale. Each move step feeds a smoothed
 * direction, measured along the camera's right axis, and a stop clears it.
 */
#include "world/walkers/UnitAppearance2D.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(UnitAppearance2D, UnitAppearance)

using engine::Vector3;

void UnitAppearance2D::Awake() {
    UnitAppearance::Awake();
    if (engine::Camera* camera = engine::Camera::Main()) Right = camera->GetTransform().Right();
}

bool UnitAppearance2D::Reverted() const {
    return Trans().LocalScale().x < 0.0f;
}

void UnitAppearance2D::Reverted(bool value) {
    engine::Transform& transform = Trans();
    Vector3 scale = transform.LocalScale();
    // Taking the absolute value first makes repeated calls with the same value harmless and keeps
    // the size.
    scale.x = value ? -std::fabs(scale.x) : std::fabs(scale.x);
    transform.SetLocalScale(scale);
}

void UnitAppearance2D::TurnToward(Vector3 position) {
    const float d = Vector3::Dot(Right, (position - Trans().Position()).Normalized());
    dirSaved += (d - dirSaved) * TurnSmoothing;
    // Inside the dead band the figure keeps its facing, so near-vertical walks do not make it
    // flicker.
    if (std::fabs(dirSaved) >= TurnDeadBand) Reverted(dirSaved > 0.0f);
}

void UnitAppearance2D::OnMove(Vector3 position, float speed) {
    UnitAppearance::OnMove(position, speed);
    TurnToward(position);
}

void UnitAppearance2D::OnStop() {
    UnitAppearance::OnStop();
    // The next walk starts without the old lean; the facing itself stays.
    dirSaved = 0.0f;
}
