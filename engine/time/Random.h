#pragma once

#include "engine/util/ScopedUse.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace engine {

// Where the game's chance comes from. One shared source serves all game code.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // An integer at least a and below b; b <= a gives a.
    virtual int Int(int a, int b) = 0;
    // A float between a and b, both ends included.
    virtual float Float(float a, float b) = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }
    int Int(int a, int b) override;
    float Float(float a, float b) override;

private:
    std::mt19937 engine_;
};

// Feeds exactly the draws a test queued and records every range that was asked for.
// A draw with nothing queued falls back to the low end of its range.
class ScriptedRandom final : public RandomSource {
public:
    struct IntDraw {
        int a, b;
    };
    struct FloatDraw {
        float a, b;
    };

    void QueueInt(int value) { ints_.push_back(value); }
    void QueueInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
    void QueueFloat(float value) { floats_.push_back(value); }
    void QueueFloats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }

    int Int(int a, int b) override;
    float Float(float a, float b) override;

    const std::vector<IntDraw>& IntDraws() const { return intDraws_; }
    const std::vector<FloatDraw>& FloatDraws() const { return floatDraws_; }
    size_t PendingInts() const { return ints_.size(); }
    size_t PendingFloats() const { return floats_.size(); }

private:
    std::deque<int> ints_;
    std::deque<float> floats_;
    std::vector<IntDraw> intDraws_;
    std::vector<FloatDraw> floatDraws_;
};

// The shared source. Tests swap in a scripted or seeded source with a RandomScope.
class Random {
public:
    static RandomSource& Source();
    // Installs a source; nullptr restores the default seeded one. Returns the previous.
    static RandomSource* Use(RandomSource* source);
    static void Seed(uint32_t seed);

    static int Range(int a, int b) { return Source().Int(a, b); }
    static float Range(float a, float b) { return Source().Float(a, b); }
    static float Value() { return Source().Float(0.0f, 1.0f); }
};

using RandomScope = ScopedUse<RandomSource, &Random::Use>;

}  // namespace engine
