/*
 * Turns a click into a puff and a flight of particles, and counts what comes back. Update finds
 * the object under the pointer and hands it to Tap, which spawns the flight and aims it at the
 * icon. Landings return through the OnParticleHit subscription, held only while enabled, and
 * finished flights through a callback given to the flight itself.
 */
#include "app/EffectsDemo.h"

#include "engine/anim/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIImage.h"
#include "visuals/Effects.h"
#include "visuals/TweenScaleMulti.h"
#include "world/GameCamera.h"

REGISTER_CLASS(EffectsDemo, engine::Behaviour)

void EffectsDemo::Describe(engine::ClassBuilder<EffectsDemo>& c) {
    c.Field("objects", &EffectsDemo::objects)
        .Field("icon", &EffectsDemo::icon)
        .Field("reach", &EffectsDemo::reach)
        .Field("amount", &EffectsDemo::amount)
        .Field("itemId", &EffectsDemo::itemId)
        .Field("flight", &EffectsDemo::flight);
}

void EffectsDemo::Start() {
    // The demo has no town camera of its own to pick the flights' camera.
    if (!GameCamera::CameraActive()) GameCamera::CameraActive(engine::Camera::Main());
    // Kept as the resting scale that Pulse works from.
    if (engine::Object* target = icon.Get()) iconScale_ = target->GetTransform().LocalScale();
}

void EffectsDemo::OnEnable() {
    engine::Ref<EffectsDemo> self(this);
    hitToken_ = AttractedParticles::OnParticleHit.Subscribe([self](int item) {
        // The event is shared by all flights, so landings of other items are filtered out by id.
        if (EffectsDemo* demo = self.Get(); demo && item == demo->itemId) {
            ++demo->landings_;
            demo->Pulse();
        }
    });
}

void EffectsDemo::OnDisable() {
    AttractedParticles::OnParticleHit.Unsubscribe(hitToken_);
}

void EffectsDemo::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    if (engine::Object* object = ObjectUnderPointer()) Tap(*object);
}

engine::Object* EffectsDemo::ObjectUnderPointer() const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return nullptr;
    const engine::Vector3 at = camera->ScreenToWorldPoint(engine::Input::MousePosition());
    for (const engine::Ref<engine::Object>& ref : objects) {
        engine::Object* object = ref.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        const engine::Vector3 p = object->GetTransform().Position();
        const float dx = at.x - p.x, dy = at.y - p.y;
        // Squared lengths spare a root, and depth is ignored. With reach 0.9, an offset of 0.5 and
        // 0.7 gives 0.74 against 0.81, a hit. The first hit in list order wins, not the nearest.
        if (dx * dx + dy * dy <= reach * reach) return object;
    }
    return nullptr;
}

AttractedParticles* EffectsDemo::Tap(engine::Object& object) {
    const engine::Vector3 at = object.GetTransform().Position();
    Effects::Play(at, "Puff");
    engine::SpawnPool* pool = engine::SpawnPool::Find("particles");
    engine::Object* spawned = pool ? pool->Spawn(flight, at) : nullptr;
    AttractedParticles* coins = spawned ? spawned->GetComponent<AttractedParticles>() : nullptr;
    // The puff has already played by now, so a missing pool or template costs only the flight.
    if (!coins) return nullptr;
    engine::Object* target = icon.Get();
    // The flight shows the item it carries, as the counters' flights do.
    if (engine::UIImage* image = target ? target->GetComponent<engine::UIImage>() : nullptr;
        image && coins->particleSystem)
        coins->particleSystem->SetSprite(0, image->GetSprite());
    engine::Ref<EffectsDemo> self(this);
    coins->Set(
        target ? &target->GetTransform() : nullptr, {}, amount, nullptr,
        [self] {
            // Looked up through the Ref when the callback runs, since the flight may finish well
            // after this call returns.
            if (EffectsDemo* demo = self.Get()) ++demo->flights_;
        },
        nullptr, 1.0f, itemId);
    return coins;
}

void EffectsDemo::Pulse() {
    // Passing the scale saved in Start, not the current one, keeps a pulse begun during another
    // from taking the enlarged icon as its base.
    if (engine::Object* target = icon.Get())
        TweenScaleMulti::Begin(*target, 0.15f, iconScale_,
                               {{1.0f, 1.0f, 1.0f}, {1.25f, 1.25f, 1.0f}, {1.0f, 1.0f, 1.0f}});
}
