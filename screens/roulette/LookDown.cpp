/*
 * Resets its object's rotation to identity late in the frame while a spin runs; outside spins,
 * UIRoulette::SettleRoutine calls Apply directly.
 */
#include "screens/roulette/LookDown.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "screens/roulette/UIRoulette.h"

REGISTER_CLASS(LookDown, engine::Behaviour)

void LookDown::Apply(engine::Transform& transform) {
    transform.SetRotation(engine::Quaternion::Identity());
}

void LookDown::LateUpdate() {
    if (UIRoulette::rolling) Apply(GetTransform());
}
