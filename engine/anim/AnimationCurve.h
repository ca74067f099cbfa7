#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/ClassBuilder.h"

namespace engine {

// A number over time drawn by its keys: each key has a time, a value and the slopes into and out of it, and the
// curve between two neighbouring keys is the cubic Hermite through both with those slopes. Before the first key
// and after the last the curve holds the end value, unless its wrap modes repeat the keyed span.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;

        static void Describe(ClassBuilder<Key>& c) {
            c.Field("time", &Key::time)
                .Field("value", &Key::value)
                .Field("inTangent", &Key::inTangent)
                .Field("outTangent", &Key::outTangent);
        }
    };
    enum class Wrap { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // No keys give 0; one key gives its value everywhere.
    float Evaluate(float time) const;

    const std::vector<Key>& Keys() const { return keys_; }
    void SetKeys(std::vector<Key> keys);
    bool Empty() const { return keys_.empty(); }
    // The time of the last key, 0 without keys.
    float Length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    Wrap PreWrap() const { return preWrap_; }
    Wrap PostWrap() const { return postWrap_; }
    void SetPreWrap(Wrap wrap) { preWrap_ = wrap; }
    void SetPostWrap(Wrap wrap) { postWrap_ = wrap; }

    static void Describe(ClassBuilder<AnimationCurve>& c);
    // Authored keys may come in any order.
    void OnAfterDeserialize();

private:
    float WrapTime(float time) const;

    std::vector<Key> keys_;
    Wrap preWrap_ = Wrap::Clamp;
    Wrap postWrap_ = Wrap::Clamp;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<AnimationCurve::Wrap>, std::string_view name) {
    if (name == "Clamp") return 0;
    if (name == "Loop") return 1;
    if (name == "PingPong") return 2;
    return std::nullopt;
}

}  // namespace engine
