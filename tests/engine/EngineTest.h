#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

using Lines = std::vector<std::string>;

// A fresh runtime per test, with a journal for the Recorders and a keeper for routine lambdas.
class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    // A coroutine lambda's frame refers to the lambda object, so the lambdas must outlive their routines.
    std::deque<std::function<engine::Routine()>> bodies;
    engine::Runtime runtime;

    template <class F>
    engine::Routine Keep(F body) {
        return bodies.emplace_back(std::move(body))();
    }
};

// The objects still there among those made, for tests that change a scene at random and destroy some on the way.
inline std::vector<engine::Object*> Alive(const std::vector<engine::Ref<engine::Object>>& made) {
    std::vector<engine::Object*> out;
    for (const auto& ref : made)
        if (engine::Object* o = ref.Get()) out.push_back(o);
    return out;
}
