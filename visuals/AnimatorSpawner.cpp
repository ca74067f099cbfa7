/*
 * Extends the base spawn: the new instance and the objects below it take the spawner's layer, then
 * its animator plays the named state. Nothing more happens when the base spawn leaves no instance.
 */
#include "visuals/AnimatorSpawner.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(AnimatorSpawner, PrefabSpawner)

namespace {

// Leaves the given object's own layer alone, so Spawn sets that first and passes it down from
// there.
void SetLayerBelow(engine::Object& object, int layer) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        engine::Object& child = *object.Child(i);
        child.SetLayer(layer);
        SetLayerBelow(child, layer);
    }
}

}  // namespace

void AnimatorSpawner::Describe(engine::ClassBuilder<AnimatorSpawner>& c) {
    c.Field("AnimationName", &AnimatorSpawner::AnimationName);
}

void AnimatorSpawner::Spawn() {
    PrefabSpawner::Spawn();
    if (!instance) return;
    instance->SetLayer(Owner().Layer());
    SetLayerBelow(*instance, instance->Layer());
    engine::Animator* animator = instance->GetComponentInChildren<engine::Animator>();
    if (!animator) animator = instance->GetComponent<engine::Animator>();
    if (animator) animator->Play(AnimationName);
}
