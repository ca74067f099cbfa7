// What a frame costs the frame driver: routines that wait seconds and are not due yet, and a town's worth of
// behaviours that each move their object and resume a routine every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"

using namespace engine;

namespace {

constexpr float kDelta = 1.0f / 60.0f;

struct Idle : Behaviour {};

struct Mover : Behaviour {
    int steps = 0;
    void Update() override { GetTransform().Translate({0.01f, 0.0f, 0.0f}); }
    Routine Tick() {
        for (;;) {
            ++steps;
            co_await Wait::NextFrame();
        }
    }
};

Routine Sleeper(float seconds) {
    co_await Wait::Seconds(seconds);
}

// Frames of a runtime whose only host has `waiting` routines asleep for years (millions of frames pass while a case is
// measured).
void Waiting(benchmark::State& state, int waiting) {
    Runtime runtime;
    Idle* host = Object::Create("host")->AddComponent<Idle>();
    for (int i = 0; i < waiting; ++i)
        host->StartRoutine(Sleeper(1e9f + static_cast<float>(i % 100) * 1e3f));
    for (int i = 0; i < 3; ++i)
        runtime.Step(kDelta);
    for (auto _ : state)
        runtime.Step(kDelta);
    if (runtime.Routines().RunningCount() != static_cast<size_t>(waiting)) state.SkipWithError("a routine ended");
}

void Behaviours(benchmark::State& state, int count) {
    Runtime runtime;
    for (int i = 0; i < count; ++i) {
        Mover* mover = Object::Create("mover")->AddComponent<Mover>();
        mover->StartRoutine(mover->Tick());
    }
    for (int i = 0; i < 3; ++i)
        runtime.Step(kDelta);
    for (auto _ : state)
        runtime.Step(kDelta);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("frame with 20,000 routines waiting seconds|ours", Waiting, 20000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame with 20,000 routines waiting seconds|none waiting", Waiting, 0)
        ->Unit(benchmark::kMicrosecond);
    for (int count : {1000, 5000, 20000}) {
        const std::string name = "frame of " + std::to_string(count) + " behaviours (Translate + routine)|ours";
        benchmark::RegisterBenchmark(name.c_str(), Behaviours, count)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
