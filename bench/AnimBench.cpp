// What the animation stage costs a frame: a screenful of running tweens, a town's particle effects, state machines
// in the middle of a cross-fade, and bursts spawned and returned through a warm pool. Each case also counts the
// allocations its measured frames make, and fails when there is one: once warm, none of these paths may allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/anim/Spawnable.h"
#include "engine/anim/TweenPosition.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"

namespace {

std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr float kDelta = 1.0f / 60.0f;

// Counts what the measured work allocates, around each measured step only (the benchmark's own bookkeeping
// between them is not ours).
class AllocationCount {
public:
    template <class F>
    void Measure(F&& work) {
        const long before = allocations.load(std::memory_order_relaxed);
        work();
        made_ += allocations.load(std::memory_order_relaxed) - before;
    }
    // Fails the case when the measured work allocated.
    void Check(benchmark::State& state) const {
        if (made_ > 0)
            state.SkipWithError(
                (std::to_string(made_) + " allocations in " + std::to_string(state.iterations()) + " measured rounds")
                    .c_str());
    }

private:
    long made_ = 0;
};

// Steps the runtime's frames, counting each frame's allocations.
void Frames(benchmark::State& state, Runtime& runtime) {
    AllocationCount count;
    for (auto _ : state)
        count.Measure([&] { runtime.Step(kDelta); });
    count.Check(state);
}

void RunningTweens(benchmark::State& state) {
    Runtime runtime;
    // Half of them move, half of them scale; every one a ping-pong with easing, so none of them ever finishes.
    for (int i = 0; i < 2000; ++i) {
        Object* o = Object::Create("Tweened");
        Tween* tween = nullptr;
        if (i % 2 == 0) {
            auto* move = o->AddComponent<TweenPosition>();
            move->to = {1.0f, 2.0f, 0.0f};
            tween = move;
        } else {
            auto* scale = o->AddComponent<TweenScale>();
            scale->to = {1.2f, 1.2f, 1.0f};
            tween = scale;
        }
        tween->SetDuration(0.5f + static_cast<float>(i % 10) * 0.1f);
        tween->SetStyle(Tween::Style::PingPong);
        tween->SetMethod(Tween::Method::EaseInOut);
    }
    for (int i = 0; i < 3; ++i)
        runtime.Step(kDelta);
    Frames(state, runtime);
    if (runtime.Animation().Count() != 2000) state.SkipWithError("a tween stopped running");
}

constexpr const char* kParticles = R"({"duration": 1, "looping": true, "startLifetime": {"min": 1.2, "max": 1.2},
    "startSpeed": {"min": 1, "max": 2}, "startSize": {"min": 0.2, "max": 0.4}, "gravity": 0.5,
    "maxParticles": 50, "rateOverTime": 60, "autoRandomSeed": false, "shape": "Sphere", "radius": 0.5,
    "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.4}]},
    "alphaOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 0.7, "value": 1}, {"time": 1, "value": 0}]}})";

void ParticleSystems(benchmark::State& state) {
    Runtime runtime;
    auto doc = JsonDocument::Parse(kParticles);
    const ClassInfo* info = ClassRegistry::Global().ClassOf<ParticleSystem>();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 200; ++i) {
        auto* ps = Object::Create("Effect")->AddComponent<ParticleSystem>();
        ps->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
        FillContext context("bench");
        if (!doc || !info->Fill(ps, doc->Root(), context)) {
            state.SkipWithError("the particle system did not load");
            return;
        }
        context.Finish();
        ps->SetRandomSeed(static_cast<uint32_t>(i + 1));
        ps->Play(false);
        systems.push_back(ps);
    }
    // Two seconds: every system full, its particles dying and being born again.
    for (int i = 0; i < 120; ++i)
        runtime.Step(kDelta);
    Frames(state, runtime);
    int live = 0;
    for (const ParticleSystem* ps : systems)
        live += ps->ParticleCount();
    if (live < 200 * 48) state.SkipWithError("the systems were not kept full");
}

AnimationClip* Clip(const std::string& name, float x, float scale) {
    auto* clip = DataObject::Create<AnimationClip>(name);
    clip->length = 1.0f;
    clip->wrapMode = AnimationClip::WrapMode::Loop;
    auto curve = [&](const char* property, float v0, float v1) {
        AnimationClip::Curve c;
        c.property = property;
        c.curve = AnimationCurve::Linear(0.0f, v0, 1.0f, v1);
        clip->curves.push_back(std::move(c));
    };
    curve("localPosition.x", 0.0f, x);
    curve("localPosition.y", 0.0f, 0.5f);
    curve("localScale.x", 1.0f, scale);
    curve("localScale.y", 1.0f, scale);
    clip->Prepare();
    return clip;
}

// Walk and Run each hand over to the other a quarter of the way in, blending over half a length: once the first
// quarter second is over, the layer is always in a cross-fade.
AnimatorController* CrossFadingController() {
    auto* c = DataObject::Create<AnimatorController>("bench");
    AnimatorController::Layer layer;
    layer.name = "Base";
    layer.defaultState = "Walk";
    layer.states.resize(2);
    layer.states[0].name = "Walk";
    layer.states[0].clip = Clip("walk", 1.0f, 1.1f);
    layer.states[1].name = "Run";
    layer.states[1].clip = Clip("run", 2.0f, 0.9f);
    for (auto [from, to] : {std::pair{"Walk", "Run"}, std::pair{"Run", "Walk"}}) {
        AnimatorController::Transition t;
        t.from = from;
        t.to = to;
        t.hasExitTime = true;
        t.exitTime = 0.25f;
        t.duration = 0.5f;
        layer.transitions.push_back(t);
    }
    c->layers.push_back(std::move(layer));
    c->Prepare();
    return c;
}

void CrossFadingMachines(benchmark::State& state) {
    Runtime runtime;
    AnimatorController* controller = CrossFadingController();
    std::vector<Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        auto* a = Object::Create("Figure")->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    for (int i = 0; i < 60; ++i)
        runtime.Step(kDelta);
    Frames(state, runtime);
    for (const Animator* a : animators)
        if (!a->IsInTransition(0)) {
            state.SkipWithError("a machine was not cross-fading");
            break;
        }
}

int coinsOut = 0;

struct Coin : Behaviour, Spawnable {
    void OnSpawned(SpawnPool&) override { ++coinsOut; }
    void OnDespawned(SpawnPool&) override { --coinsOut; }
};

void WarmPool(benchmark::State& state) {
    constexpr int kCount = 10000;
    Runtime runtime;
    Object* templ = Object::Create("Coin");
    templ->SetActive(false);
    templ->AddComponent<Coin>();
    Object::Create("Shine", templ)->AddComponent<Coin>();
    SpawnPool* pool = SpawnPool::Create("clickers");
    pool->AddTemplate(*templ, kCount);
    std::vector<Object*> out(kCount);
    // One frame's worth: the frame itself is measured too, since that is where the runtime tidies the lists of
    // live behaviours that the instances joined and left.
    auto round = [&] {
        for (int i = 0; i < kCount; ++i)
            out[i] = pool->Spawn(*templ, {static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f});
        for (Object* o : out)
            pool->Despawn(*o);
        runtime.Step(kDelta);
    };
    round();  // warm: every list at its full size once, every instance started
    AllocationCount count;
    for (auto _ : state)
        count.Measure(round);
    count.Check(state);
    if (pool->IdleCount("Coin") != kCount || coinsOut != 0)
        state.SkipWithError("the pool did not take every instance back");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("frame of 2,000 running tweens|ours", RunningTweens)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame of 200 particle systems of 50 live particles|ours", ParticleSystems)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame of 500 state machines, one cross-fading layer|ours", CrossFadingMachines)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("10,000 spawns and despawns from a warm pool, in one frame|ours", WarmPool)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
