/*
 * Runs a collectible from pop-in to return. OnInit turns taps off and grows the object, and the
 * tween's end turns them on; OnCollected turns them off again, and SquashOut starts the shrinking
 * tween and has PuffAndReturn schedule the rest. Awake must run before OnInit, because it records
 * the scale the pop-in grows to.
 */
#include "world/clicker/ClickerObjectsBase.h"

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "visuals/TweenScaleMulti.h"
#include "world/clicker/ClickerManager.h"
#include "world/clicker/ClickerObjectBase.h"
#include "world/input/LayersManager.h"

REGISTER_CLASS(ClickerObjectsBase, engine::Behaviour)

using engine::Vector3;

void ClickerObjectsBase::Describe(engine::ClassBuilder<ClickerObjectsBase>& c) {
    c.Field("cldr", &ClickerObjectsBase::cldr).Field("isClickable", &ClickerObjectsBase::isClickable);
}

const std::vector<Vector3>& ClickerObjectsBase::PopInStages() {
    // For an initial scale of 2 the object grows from 0 to 2.2 and settles at 2.
    static const std::vector<Vector3> stages = {Vector3(0, 0, 0), Vector3(1.1f, 1.1f, 1.1f), Vector3(1, 1, 1)};
    return stages;
}

std::vector<Vector3> ClickerObjectsBase::SquashStages(float sign) {
    return {Vector3(sign, 1, 1),
            Vector3(1.2f * sign, 0.9f, 1.2f),
            Vector3(1.15f * sign, 0.95f, 1.15f),
            Vector3(1.1f * sign, 1.1f, 1.1f),
            Vector3(sign, 1, 1),
            Vector3(0, 0, 0)};
}

void ClickerObjectsBase::Awake() {
    Owner().SetLayer(LayersManager::clickerLayer());
    // Read before a tween touches the scale; after a squash-out it could be zero.
    initialScale = GetTransform().LocalScale();
    // Brings the collider in line with the authored flag.
    IsClickable(isClickable);
}

void ClickerObjectsBase::IsClickable(bool value) {
    isClickable = value;
    if (engine::BoxCollider* collider = cldr.Get()) collider->SetEnabled(value);
}

void ClickerObjectsBase::OnInit() {
    IsClickable(false);
    TweenScaleMulti* tween = TweenScaleMulti::Begin(Owner(), PopInDuration, initialScale, PopInStages());
    // The tween is shared with the squash-out, which must not inherit the pop-in's end.
    tween->ClearOnFinished();
    // Holds a weak reference, as the collectible may be gone when the tween ends.
    tween->AddOneShotOnFinished([self = engine::Ref<ClickerObjectsBase>(this)](engine::Tween&, auto) {
        if (ClickerObjectsBase* object = self.Get()) object->IsClickable(true);
    });
}

void ClickerObjectsBase::OnCollected() {
    OnCollected(true);
}

void ClickerObjectsBase::OnCollected(bool playPuff) {
    IsClickable(false);
    SquashOut(playPuff);
}

void ClickerObjectsBase::SquashOut(bool playPuff) {
    const Vector3 scale = GetTransform().LocalScale();
    if (TweenScaleMulti* tween =
            TweenScaleMulti::Begin(Owner(), SquashDuration, scale, SquashStages(scale.x > 0.0f ? 1.0f : -1.0f)))
        tween->ClearOnFinished();
    PuffAndReturn(PuffDelay, ReturnDelay, playPuff);
}

void ClickerObjectsBase::PuffAndReturn(float puffAt, float returnAt, bool playPuff) {
    if (playPuff) StartRoutineSafe(this, PuffLater(puffAt));
    if (engine::SpawnPool* pool = SourcePool())
        pool->Despawn(Owner(), returnAt);
    else
        Owner().SetActive(false);
}

void ClickerObjectsBase::SquashOutLater(float seconds) {
    StartRoutineSafe(this, SquashLater(seconds));
}

engine::Routine ClickerObjectsBase::SquashLater(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    // Calls the overload with the flag, since a kind's plain OnCollected may itself call
    // SquashOutLater and would then schedule itself again. With 1 second of waiting, the base
    // squashes at 1.0, puffs at 1.5 and returns at 2.0.
    OnCollected(true);
}

engine::Routine ClickerObjectsBase::PuffLater(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    PlayPuff();
}

void ClickerObjectsBase::PlayPuff() {
    // The position is read when the puff plays, not when it was scheduled.
    ClickerObjectBase::PlayPuff(GetTransform().Position(), PuffEffect);
}

engine::SpawnPool* ClickerObjectsBase::SourcePool() const {
    engine::SpawnPool* pool = engine::SpawnPool::Find(ClickerManager::PoolName);
    // The pool's existence is not enough: a collectible it did not hand out must not be given to
    // it.
    return pool && pool->IsSpawned(Owner()) ? pool : nullptr;
}

void ClickerObjectsBase::Despawn() {
    if (engine::SpawnPool* pool = SourcePool())
        pool->Despawn(Owner());
    else
        Owner().SetActive(false);
}
