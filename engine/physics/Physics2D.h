#pragma once

#include <vector>

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/routine/RoutineSignal.h"

namespace engine {

class Rigidbody2D;

// The scene's 2D physics stage. Once a frame, after the start point and before the per-frame callbacks, the steps
// due for the frame run, each one at the fixed step length; after each step the bodies' placements are written
// to their objects and the routines waiting for a physics step resume (`co_await Wait::On(Physics2D::Stepped())`).
class Physics2D {
public:
    static PhysicsWorld2D& World() { return PhysicsWorld2D::Main(); }
    static float FixedDeltaTime() { return World().FixedStep(); }
    static void SetFixedDeltaTime(float seconds) { World().SetFixedStep(seconds); }

    // The frame's fixed-step stage; answers the number of steps run.
    static int RunFixedSteps(float frameDelta);
    static RoutineSignal& Stepped();

    // Every body in the scene, kept by the bodies themselves.
    static void Add(Rigidbody2D& body);
    static void Remove(Rigidbody2D& body);

private:
    static std::vector<Rigidbody2D*>& Bodies();
};

}  // namespace engine
