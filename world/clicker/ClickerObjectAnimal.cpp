/*
 * Runs an animal's stay from spawn to exit. OnInit starts the walk, the sound and the leave timer,
 * and shows the marker when the current player's savedata asks for it. The stay ends with a tap,
 * through Collect and OnCollected, or with Hide, called by the timer or by the boiler's start.
 * Both ways set leaving_ and call StopFigure, so a later Hide does nothing. The object is pooled,
 * so OnInit also resets what the last stay left behind.
 */
#include "world/clicker/ClickerObjectAnimal.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "player/Player.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"
#include "world/ClickerSavedata.h"
#include "world/walkers/Unit.h"
#include "world/walkers/UnitAppearance.h"

REGISTER_CLASS(ClickerObjectAnimal, ClickerObject)

namespace {

// Null without a current player; callers then leave the marker's saved state alone.
ClickerSavedata* Timers() {
    ::Player* player = Player::Current();
    return player ? player->Clickers.Get() : nullptr;
}

}  // namespace

// Only authored fields are copied. The token, routine and sound handles and the flags start empty,
// so a copy subscribes for itself in Awake and never releases the source's subscription.
ClickerObjectAnimal::ClickerObjectAnimal(const ClickerObjectAnimal& other)
    : ClickerObject(other),
      engine::Spawnable(other),
      AnimationName(other.AnimationName),
      ClickerSound(other.ClickerSound),
      ClickerCollect(other.ClickerCollect),
      LiveTime(other.LiveTime),
      animal(other.animal),
      mechanim(other.mechanim),
      shine_parent(other.shine_parent) {}

void ClickerObjectAnimal::Describe(engine::ClassBuilder<ClickerObjectAnimal>& c) {
    c.Field("AnimationName", &ClickerObjectAnimal::AnimationName)
        .Field("ClickerSound", &ClickerObjectAnimal::ClickerSound)
        .Field("ClickerCollect", &ClickerObjectAnimal::ClickerCollect)
        .Annotate(SoundAttribute{"ClickerSound"})
        .Annotate(SoundAttribute{"ClickerCollect"})
        .Field("LiveTime", &ClickerObjectAnimal::LiveTime)
        .Field("animal", &ClickerObjectAnimal::animal)
        .Field("mechanim", &ClickerObjectAnimal::mechanim)
        .Field("shine_parent", &ClickerObjectAnimal::shine_parent);
}

void ClickerObjectAnimal::Awake() {
    ClickerObject::Awake();
    if (!animal) animal = Owner().GetComponentInChildren<Unit>(true);
    boilerToken_ = UIBoilerOverlay::OnBoilerStart.Subscribe([this](bool started) { OnBoilerStart(started); });
    subscribed_ = true;
}

void ClickerObjectAnimal::OnDestroy() {
    // The flag keeps an object that never ran Awake from unsubscribing an empty token.
    if (subscribed_) UIBoilerOverlay::OnBoilerStart.Unsubscribe(boilerToken_);
    subscribed_ = false;
}

void ClickerObjectAnimal::OnDisable() {
    SoundManager::Stop(sound_);
    sound_ = {};
    ClickerObject::OnDisable();
}

void ClickerObjectAnimal::OnDespawned(engine::SpawnPool& /*pool*/) {
    HideShine();
}

void ClickerObjectAnimal::OnInit() {
    // A reused animal still carries true from its last exit, and Hide would then return at once.
    leaving_ = false;
    HideShine();
    ClickerObject::OnInit();
    if (Unit* unit = animal.Get()) {
        if (engine::Object* node = unit->appearanceNode.Get()) unit->appearance = node->GetComponent<UnitAppearance>();
        if (engine::Animator* animator = mechanim.Get()) {
            animator->SetBool("IsHungry", false);
            animator->SetBool("MoveAlways", true);
        }
        const engine::Bounds& box = SpawnArea();
        // Only the ground plane counts: a box sized 4, 1, 6 gives a walking area of 4 by 6 around
        // its centre.
        unit->MoveAroundGlobal(box.center, engine::Vector2(box.size.x, box.size.z));
    }
    if (!ClickerSound.empty()) sound_ = SoundManager::Play(ClickerSound);
    // With the default of 20, Hide runs 20 seconds after the spawn. The handle is kept so that
    // StopFigure can cancel the wait when the animal leaves earlier.
    if (LiveTime > 0.0f) hideRoutine_ = StartRoutineSafe(this, HideLater(LiveTime));
    if (ClickerSavedata* timers = Timers(); timers && Group() && timers->NeedShowArrow(Group())) ShowShine();
}

void ClickerObjectAnimal::ShowShine() {
    engine::SpawnPool* pool = engine::SpawnPool::Find(ClickerManager::PoolName);
    engine::Object* parent = shine_parent ? shine_parent.Get() : &Owner();
    engine::Object* marker = pool ? pool->Spawn(ShineTemplate, {}, {}, parent) : nullptr;
    if (!marker) return;
    engine::Transform& t = marker->GetTransform();
    t.SetLocalPosition(engine::Vector3::Zero());
    t.SetLocalRotation(engine::Quaternion());
    // Zero on purpose: the marker's template gives it its size.
    t.SetLocalScale(engine::Vector3::Zero());
    shine = marker;
}

void ClickerObjectAnimal::HideShine() {
    engine::Object* marker = shine.Get();
    shine = nullptr;
    if (!marker) return;
    engine::SpawnPool* pool = engine::SpawnPool::Find(ClickerManager::PoolName);
    // The check keeps a marker that is no longer out from being handed back a second time.
    if (pool && pool->IsSpawned(*marker)) pool->Despawn(*marker);
}

bool ClickerObjectAnimal::Collect() {
    if (!ClickerCollect.empty()) SoundManager::Play(ClickerCollect);
    if (shine) {
        // Must come before HideShine, which clears shine, and tells the savedata that the group's
        // arrow is done with.
        if (ClickerSavedata* timers = Timers(); timers && Group()) timers->ArrowHide(Group());
        HideShine();
    }
    return ClickerObject::Collect();
}

void ClickerObjectAnimal::StopFigure() {
    StopRoutine(hideRoutine_);
    if (Unit* unit = animal.Get()) {
        unit->StopWalking();
        unit->StopAllRoutines();
    }
    SoundManager::Stop(sound_);
    sound_ = {};
}

// Reached after the manager has agreed to the tap and paid. Setting leaving_ first stops a boiler
// start during the exit from releasing the group a second time through Hide, and turning
// clickability off makes OnTap ignore further taps.
void ClickerObjectAnimal::OnCollected() {
    leaving_ = true;
    IsClickable(false);
    StopFigure();
    engine::Animator* animator = mechanim.Get();
    // Without an animator the base exit starts at once; otherwise the exit animation plays and the
    // squash-out follows a second later.
    if (!animator) {
        ClickerObject::OnCollected(true);
        return;
    }
    animator->SetBool("MoveAlways", false);
    animator->ResetTrigger("Move");
    animator->Play(AnimationName);
    SquashOutLater(ExitAnimationTime);
}

engine::Routine ClickerObjectAnimal::HideLater(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    Hide();
}

void ClickerObjectAnimal::Hide() {
    if (!animal || leaving_) return;
    leaving_ = true;
    StopFigure();
    ClickerObject::OnCollected(false);
    // The manager takes the animal out of its group's count and area and starts the restore timer,
    // as for a tap but without a reward.
    if (ClickerManager* manager = ClickerManager::Instance()) manager->Hide(this);
}

void ClickerObjectAnimal::OnBoilerStart(bool started) {
    // The subscription lasts from Awake to OnDestroy, so animals waiting inactive in the pool hear
    // the boiler too and must ignore it.
    if (started && Owner().ActiveInHierarchy()) Hide();
}
