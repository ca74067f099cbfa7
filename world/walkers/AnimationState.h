#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/StringHashed.h"
#include "world/walkers/FlipState.h"

// One animator state a standing figure may play, with the facing it takes first and the extra time anything
// waiting for the state adds to its remaining length.
class AnimationState {
public:
    StringHashed AnimationName = StringHashed("Idle");
    ::FlipState FlipState = ::FlipState::Unchanged;
    float DurationOffset = 0.0f;

    AnimationState() = default;
    // A state of that name that keeps the facing and adds no time.
    AnimationState(std::string name) : AnimationName(std::move(name)) {}
    AnimationState(const char* name) : AnimationState(std::string(name ? name : "")) {}
    AnimationState(std::string name, float durationOffset)
        : AnimationName(std::move(name)), DurationOffset(durationOffset) {}

    int32_t Hash() const { return AnimationName.Hash(); }
    const std::string& Value() const { return AnimationName.Value(); }
    operator const std::string&() const { return Value(); }
    explicit operator int32_t() const { return Hash(); }
    const std::string& ToString() const { return Value(); }

    static void Describe(engine::ClassBuilder<AnimationState>& c) {
        c.Field("AnimationName", &AnimationState::AnimationName)
            .Field("FlipState", &AnimationState::FlipState)
            .Field("DurationOffset", &AnimationState::DurationOffset);
    }
};
