#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../hud/HudFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/time/Random.h"
#include "foundation/InvariantNumber.h"
#include "screens/drop/DropAnimator.h"
#include "screens/hud/ResourceIndicator.h"
#include "visuals/AttractedParticles.h"
#include "visuals/Effects.h"

// A counter that writes down every step of the counter protocol it is driven through.
class ProbeCounter : public ResourceIndicator {
public:
    std::vector<std::string> calls;

    using ResourceIndicator::SetTargetValue;
    void AnimationStart() override { calls.push_back("start"); }
    void AnimationEnd() override { calls.push_back("end"); }
    void SetValue(double v) override {
        if (logSetValue) calls.push_back("set " + InvariantNumber::Format(v));
        ResourceIndicator::SetValue(v);
    }
    void SetTargetValue(double target, int32_t steps) override {
        calls.push_back("target " + InvariantNumber::Format(target));
        ResourceIndicator::SetTargetValue(target, steps);
    }
    void Pulse() override { calls.push_back("pulse"); }
    void FinalPulse() override { calls.push_back("final"); }
    // The one-argument target sets the value at once; it is the only SetValue the tests look at.
    bool logSetValue = false;

    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    // The calls of one kind, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }
};

// The own player with goods and a main storage, a drop animator with flight templates whose particles stand
// still and land when they die (after `kLife` seconds), and every flight handed out by the pool "particles"
// written down with the time it started. Frames are 0.05 s on a seeded random source.
class DropFixture : public HudFixture {
protected:
    static constexpr float kFrame = 0.05f;
    static constexpr float kLife = 0.2f;
    static constexpr int32_t kCandy = 2, kBoosterGood = 10;

    struct Spawned {
        std::string name;
        engine::Vector3 at;
        float time = 0.0f;
        engine::Ref<engine::Object> object;
    };

    engine::SeededRandom random{2025};
    engine::RandomScope randomScope{random};
    std::vector<int> ended;
    std::vector<Spawned> spawned;
    float now = 0.0f;

    DropFixture() {
        AttractedParticles::particleCount = 0;
        DropAnimator::Clear();
        engine::AudioSystem& audio = engine::AudioSystem::Main();
        audio.ClearCatalogue();
        audio.AddCategory("SFX");
        for (const char* name : {"sparkles", "pop", "counter_hit"})
            audio.AddItem("SFX", {name, std::make_shared<engine::AudioClip>(name, "", 0.2f)});
        audio.ClearRecord();
        endToken_ = DropAnimator::OnAnimationEnd.Subscribe([this](int id) { ended.push_back(id); });
        spawnToken_ = engine::SpawnPool::AnySpawned().Add(
            [this](engine::SpawnPool& pool, engine::Object& object, const std::string& name) {
                if (pool.PoolName() == Effects::PoolName)
                    spawned.push_back({name, object.GetTransform().Position(), now, &object});
            });
    }
    ~DropFixture() override {
        DropAnimator::OnAnimationEnd.Unsubscribe(endToken_);
        engine::SpawnPool::AnySpawned().Remove(spawnToken_);
        runtime.reset();
        engine::AudioSystem::Main().ClearCatalogue();
        engine::AudioSystem::Main().ClearRecord();
        DropAnimator::Clear();
    }

    // A flight template: a particle system that never emits by itself, and the flight beside it that emits one
    // particle per unit up to 10 at once and pulls nothing.
    static engine::Object* FlightTemplate(const std::string& name) {
        engine::Object* templ = engine::Object::Create(name);
        templ->SetActive(false);
        auto* system = templ->AddComponent<engine::ParticleSystem>();
        auto doc = engine::JsonDocument::Parse(
            R"({"playOnAwake": false, "looping": false, "emission": false, "rateOverTime": 0, "shape": "Point",
                "startSpeed": {"min": 0, "max": 0}, "startLifetime": {"min": )" +
            std::to_string(kLife) + R"(, "max": )" + std::to_string(kLife) + "}}");
        EXPECT_TRUE(doc);
        engine::FillContext context("test");
        EXPECT_TRUE(
            engine::ClassRegistry::Global().ClassOf<engine::ParticleSystem>()->Fill(system, doc->Root(), context));
        context.Finish();
        auto* flight = templ->AddComponent<AttractedParticles>();
        flight->emissionDelayCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}});
        flight->attractionPowerCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}});
        flight->amountToParticleCount = engine::AnimationCurve({{0.0f, 40.0f, 0.0f, 0.0f}});
        return templ;
    }

    Player* OwnPlayer(std::vector<Item> defaults = {}) { return MakeItemsPlayer(GoodsAndMain(100), defaults); }

    // The animator with the three flight templates; `author` sets the rest of its fields before it wakes.
    DropAnimator* MakeAnimator(const std::function<void(DropAnimator&)>& author = {}) {
        engine::Object* object = engine::Object::Create("Drops");
        object->SetActive(false);
        auto* animator = object->AddComponent<DropAnimator>();
        animator->ParticlePrefab = FlightTemplate("Counter flight");
        animator->UntargetedParticlePrefab = FlightTemplate("Spend flight");
        animator->ShinePrefab = FlightTemplate("Shine flight");
        if (author) author(*animator);
        object->SetActive(true);
        return animator;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += kFrame;
            runtime->Step(kFrame);
        }
    }
    std::vector<Spawned> Named(const std::string& name) const {
        std::vector<Spawned> found;
        for (const Spawned& s : spawned)
            if (s.name == name) found.push_back(s);
        return found;
    }
    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& record : engine::AudioSystem::Main().Played())
            if (record.item != "counter_hit") names.push_back(record.item);
        return names;
    }
    static PlayerItems& Items() { return *Player::Current()->Items; }
    static void Gain(int32_t id, double count, DisplayType type = DisplayType::DoNotShow,
                     engine::Object* source = nullptr) {
        Items().AddItem(id, count, source, PlayerItems::ProcessMethod::NoCheck, type);
    }

private:
    decltype(DropAnimator::OnAnimationEnd)::Token endToken_;
    int spawnToken_ = 0;
};
