/*
 * Runs a fireworks show that creates its copies once and then replays them at new random places.
 * Play finds the show and calls Open, which switches the owner on and starts the FireworkShow
 * routine; that places the copies one step apart, lingers, hides them and switches the owner off
 * again. The `fireworks` list carries the copies from one show to the next and decides whether the
 * routine reuses or creates.
 */
#include "visuals/FestivalFireworks.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneManager.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "gui/GUIManager.h"

REGISTER_CLASS(FestivalFireworks, engine::Behaviour)

void FestivalFireworks::Describe(engine::ClassBuilder<FestivalFireworks>& c) {
    c.Field("fireworkPrefab", &FestivalFireworks::fireworkPrefab)
        .Field("fireworkCount", &FestivalFireworks::fireworkCount);
    c.Operation("Play", &FestivalFireworks::PlayFromEvent).Operation("Open", &FestivalFireworks::Open);
}

// Takes over the authored fields only, so a duplicated show starts with an empty list and never
// moves or hides the original's copies.
FestivalFireworks::FestivalFireworks(const FestivalFireworks& other)
    : engine::Behaviour(other), fireworkPrefab(other.fireworkPrefab), fireworkCount(other.fireworkCount) {}

void FestivalFireworks::Awake() {
    Instance = this;
}

void FestivalFireworks::Play() {
    // Awake fills Instance, but a show that has not woken yet is missing there, so the search
    // includes inactive objects and keeps what it finds.
    if (!Instance) {
        GUIManager* manager = GUIManager::Instance();
        Instance = manager ? manager->Owner().GetComponentInChildren<FestivalFireworks>(true) : nullptr;
    }
    FestivalFireworks* show = Instance.Get();
    if (!show) {
        engine::Log::Error("Fireworks is null");
        return;
    }
    show->Open();
}

void FestivalFireworks::Open() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes || scenes->TimeSinceLevelLoad() < kSceneSettleSeconds) return;
    Owner().SetActive(true);
    StartRoutine(FireworkShow());
}

engine::Vector2 FestivalFireworks::NewFireworkTransform() {
    fireworkTransform = {static_cast<float>(engine::Random::Range(-kHalfWidth, kHalfWidth)),
                         static_cast<float>(engine::Random::Range(-kHalfHeight, kHalfHeight))};
    return fireworkTransform;
}

void FestivalFireworks::PlaceAndShow(engine::Object& copy) {
    const engine::Vector2 at = NewFireworkTransform();
    copy.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    copy.SetActive(true);
}

engine::Routine FestivalFireworks::FireworkShow() {
    // A zero or negative count also comes this way, with nothing to place if no copies exist.
    if (fireworks.size() >= static_cast<size_t>(std::max(fireworkCount, 0))) {
        for (const engine::Ref<engine::Object>& firework : fireworks) {
            if (engine::Object* copy = firework.Get()) PlaceAndShow(*copy);
            co_await engine::Wait::Seconds(kStep);
        }
    } else {
        for (int32_t i = 0; i < fireworkCount; ++i) {
            const int pick =
                fireworkPrefab.empty() ? -1 : engine::Random::Range(0, static_cast<int>(fireworkPrefab.size()));
            engine::Object* templ = pick >= 0 ? fireworkPrefab[static_cast<size_t>(pick)].Get() : nullptr;
            if (templ) {
                engine::Object* copy = engine::Object::Instantiate(*templ);
                copy->SetParent(&Owner(), true);
                // Set after the parenting, so the local scale is one under the owner whatever the
                // change of parent did to it.
                copy->GetTransform().SetLocalScale(engine::Vector3::One());
                PlaceAndShow(*copy);
                fireworks.emplace_back(copy);
            }
            // Waits even when no template was found, so the rhythm holds: ten fireworks always
            // take 2 s.
            co_await engine::Wait::Seconds(kStep);
        }
    }
    co_await engine::Wait::Seconds(kLinger);
    for (const engine::Ref<engine::Object>& firework : fireworks) {
        // Each copy is switched off itself, or the next opening would show all the old ones at
        // once.
        if (engine::Object* copy = firework.Get()) copy->SetActive(false);
        co_await engine::Wait::NextFrame();
    }
    Owner().SetActive(false);
}
