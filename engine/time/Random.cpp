/*
 * Draws random numbers from a seeded generator or from queued values, and holds the pointer that
 * decides which source Random uses.
 */
#include "engine/time/Random.h"

namespace engine {

int SeededRandom::Int(int a, int b) {
    if (b <= a) return a;
    // The distribution includes both ends, hence b - 1: Int(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(engine_);
}

float SeededRandom::Float(float a, float b) {
    // The negated test also returns a when either bound is NaN.
    if (!(b > a)) return a;
    // Both ends included: draw on a grid over [0, 1] rather than uniform_real's [0, 1).
    constexpr uint32_t kSteps = 1u << 24;
    // A float holds every integer up to 2^24 exactly, so t is exactly 1 at the top step.
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    float t = static_cast<float>(d(engine_)) / static_cast<float>(kSteps);
    return a + (b - a) * t;
}

int ScriptedRandom::Int(int a, int b) {
    intDraws_.push_back({a, b});
    if (ints_.empty()) return a;
    int v = ints_.front();
    ints_.pop_front();
    return v;
}

float ScriptedRandom::Float(float a, float b) {
    floatDraws_.push_back({a, b});
    if (floats_.empty()) return a;
    float v = floats_.front();
    floats_.pop_front();
    return v;
}

namespace {
SeededRandom& DefaultSource() {
    static SeededRandom source;
    return source;
}
RandomSource*& Installed() {
    static RandomSource* source = nullptr;
    return source;
}
}  // namespace

RandomSource& Random::Source() {
    RandomSource* s = Installed();
    return s ? *s : DefaultSource();
}

RandomSource* Random::Use(RandomSource* source) {
    RandomSource* previous = Installed();
    Installed() = source;
    return previous;
}

// Reseeds the default source only; an installed one is unaffected.
void Random::Seed(uint32_t seed) {
    DefaultSource().Seed(seed);
}

}  // namespace engine
