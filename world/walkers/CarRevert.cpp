/*
 * Replaces the target's whole local scale, with the authored vector or with one on every axis; a
 * missing target is skipped.
 */
#include "world/walkers/CarRevert.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(CarRevert, engine::Behaviour)

void CarRevert::Revert() {
    if (engine::Object* t = target.Get()) t->GetTransform().SetLocalScale(revert);
}

void CarRevert::Direct() {
    if (engine::Object* t = target.Get()) t->GetTransform().SetLocalScale(engine::Vector3::One());
}
