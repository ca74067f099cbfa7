#pragma once

#include <functional>
#include <memory>

class b2World;

namespace engine {

// The 2D physics space (the roulette wheel lives here). It advances in steps of one fixed length, however long the
// frames are, so a spin plays out the same on every run and every machine.
class PhysicsWorld2D {
public:
    static constexpr float kDefaultFixedStep = 0.02f;
    // A long stall (a breakpoint, a paused window) must not make the next frame simulate seconds of catch-up.
    static constexpr float kMaximumFrameDelta = 1.0f / 3.0f;

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    float FixedStep() const { return fixedStep_; }
    // A step of zero or less keeps the current one.
    void SetFixedStep(float seconds);

    // Gravity in units per second squared; the default pulls down like the usual engines (0, -9.81).
    void SetGravity(float x, float y);

    // One fixed step.
    void Step();
    // Runs every fixed step that is due after a frame of the given length, calling beforeStep and afterStep around
    // each one (the routines that wait for a physics step resume after it). Returns the number of steps run.
    int Advance(float frameDelta, const std::function<void()>& afterStep = {},
                const std::function<void()>& beforeStep = {});
    // Time gathered towards the next step.
    float Pending() const { return accumulator_; }
    // Steps run since the world was made.
    long StepCount() const { return steps_; }

    b2World& Native() { return *world_; }

    // The world the scene's bodies join unless they are given one.
    static PhysicsWorld2D& Main();

private:
    class Listener;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    float fixedStep_ = kDefaultFixedStep;
    float accumulator_ = 0.0f;
    long steps_ = 0;
};

}  // namespace engine
