#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"

class CarsController;
class UnitPathBehaviour;
class UnitPathPosition;

namespace engine {
class Animator;
class Object;
class Transform;
}  // namespace engine

// One decorative car: it drives its controller's graph from area centre to area centre for ever, edges away from
// the other cars when they come too close (and gives up a leg it is stuck on), and shows one of two driving
// animations, mirrored or not, by its direction on screen.
//
// Every position it compares is a world position, so the cars drive where the areas are under a controller
// that stands anywhere in the town.
class CarsAnimator : public engine::Behaviour {
public:
    // A car stuck this long on a leg gives it up.
    static constexpr float BlockedSeconds = 1.0f;
    // How hard two cars too close push each other apart, per second.
    static constexpr float PushStrength = 3.0f;

    // The controller whose graph and speed the car uses.
    engine::Ref<CarsController> Owner;
    // Drives the car's animations; its object is the visible car. The car's own animator when not set.
    engine::Ref<engine::Animator> animator;
    // Where the car starts when shown.
    engine::Ref<UnitPathPosition> firstPoint;
    // What is moved: the car's own object.
    engine::Ref<engine::Object> myTransform;
    // The main camera's right and forward directions when the car was made.
    engine::Vector3 rightVector3 = engine::Vector3::Right();
    engine::Vector3 forwardVector3 = engine::Vector3::Forward();
    bool reverted = false;
    bool IsMoving = false;
    // Closer than this, cars push each other apart.
    float size = 0.5f;

    CarsAnimator() = default;
    // A copy takes what a template authors; it is prepared afresh when made.
    CarsAnimator(const CarsAnimator& other);

    // Starts the car at its start area, whatever it was doing.
    void Show();
    void Hide();
    bool Reverted() const { return reverted; }
    // Mirrors the car on its x axis.
    void Reverted(bool value);
    // Picks the animation and the mirror for driving from `start` toward `target`.
    void CheckAnimDirection(engine::Vector3 target, engine::Vector3 start);
    void MoveStart(engine::Vector3 target, engine::Vector3 start) { CheckAnimDirection(target, start); }
    void OnMove(engine::Vector3 target, engine::Vector3 start, float /*speed*/) { CheckAnimDirection(target, start); }
    // Moves the transform's world position toward the world destination by at most speed × frame time.
    static void MoveStep(engine::Transform& transform, engine::Vector3 destination, float speed);

    static void Describe(engine::ClassBuilder<CarsAnimator>& c);

protected:
    void Awake() override;

private:
    engine::Routine Drive(engine::Ref<UnitPathPosition> start, engine::Ref<UnitPathBehaviour> graph);
    // Pushes the car away from every other car of its controller that is too close; whether one was, and the
    // distance to the last one measured.
    bool PushAway(float& lastDistance);
    engine::Transform& Body() const;
    // Whether the car stands on the destination, as near as a world position read back through its parents can.
    static bool Arrived(engine::Vector3 position, engine::Vector3 destination);
};
