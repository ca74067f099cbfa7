/*
 * Drives one car from area to area of a path graph. Awake stores the camera's axes and hides the
 * car; Show puts it at its first point, makes it visible and starts Drive, and Hide stops that
 * again. Each frame Drive moves the car a step and lets PushAway keep it off the others. The
 * controller in Owner supplies the graph, the speed and the list of cars.
 */
#include "world/walkers/CarsAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "world/walkers/CarsController.h"
#include "world/walkers/UnitAppearance.h"
#include "world/walkers/UnitPathBehaviour.h"
#include "world/walkers/UnitPathPosition.h"

REGISTER_CLASS(CarsAnimator, engine::Behaviour)

using engine::Vector3;
using engine::Wait;

void CarsAnimator::Describe(engine::ClassBuilder<CarsAnimator>& c) {
    c.Field("Owner", &CarsAnimator::Owner)
        .Field("animator", &CarsAnimator::animator)
        .Field("firstPoint", &CarsAnimator::firstPoint)
        .Field("size", &CarsAnimator::size);
}

// Only the authored fields are copied; the moved object, the camera axes and the mirrored flag are
// left for the copy's own Awake.
CarsAnimator::CarsAnimator(const CarsAnimator& other)
    : engine::Behaviour(other),
      Owner(other.Owner),
      animator(other.animator),
      firstPoint(other.firstPoint),
      size(other.size) {}

void CarsAnimator::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    engine::Animator* look = animator.Get();
    if (!look) return;
    // Qualified because the field Owner, the controller, hides the inherited method of that name.
    myTransform = &engine::Behaviour::Owner();
    if (const engine::Camera* camera = engine::Camera::Main()) {
        rightVector3 = camera->GetTransform().Right();
        forwardVector3 = camera->GetTransform().Forward().Normalized();
    }
    reverted = false;
    look->Owner().SetActive(false);
}

engine::Transform& CarsAnimator::Body() const {
    engine::Object* moved = myTransform.Get();
    return moved ? moved->GetTransform() : GetTransform();
}

void CarsAnimator::Show() {
    engine::Animator* look = animator.Get();
    if (!look) return;
    UnitPathPosition* start = firstPoint.Get();
    if (start) Body().SetPosition(start->Center());
    // A repeated Show would otherwise leave two Drive routines moving the same car.
    StopAllRoutines();
    // Visible first: a car that is its own animator's object could not drive while hidden.
    look->Owner().SetActive(true);
    const CarsController* owner = Owner.Get();
    if (owner && owner->Path) StartRoutine(Drive(start, owner->Path));
    look->Play(UnitAppearance::Hash::Move);
    IsMoving = true;
}

void CarsAnimator::Hide() {
    StopAllRoutines();
    if (engine::Animator* look = animator.Get()) look->Owner().SetActive(false);
    IsMoving = false;
}

void CarsAnimator::Reverted(bool value) {
    if (value == reverted) return;
    engine::Transform& body = Body();
    Vector3 scale = body.LocalScale();
    // Only the sign changes, so an x scale of 0.8 becomes -0.8 and later 0.8 again.
    scale.x = value ? -std::fabs(scale.x) : std::fabs(scale.x);
    body.SetLocalScale(scale);
    reverted = value;
}

void CarsAnimator::CheckAnimDirection(Vector3 target, Vector3 start) {
    const Vector3 dir = (target - start).Normalized();
    const float a = Vector3::Dot(rightVector3, dir);
    const float b = Vector3::Dot(forwardVector3, dir);
    // Two clips and mirroring cover four diagonals, with a along the camera's right and b along
    // its forward. For a 0.6 and b -0.5 the product is -0.3: mirrored, with edet_vl. For a -0.6
    // and b -0.5 it is 0.3: the same clip unmirrored.
    Reverted(a * b < 0.0f);
    if (engine::Animator* look = animator.Get())
        look->Play(b < 0.0f ? UnitAppearance::Hash::edet_vl : UnitAppearance::Hash::edet_vp);
}

void CarsAnimator::MoveStep(engine::Transform& transform, Vector3 destination, float speed) {
    // Speed is per second: at speed 2, a frame of 0.02 seconds allows a step of 0.04.
    transform.SetPosition(
        Vector3::MoveTowards(transform.Position(), destination, speed * engine::FrameTime::Current().Delta()));
}

bool CarsAnimator::Arrived(Vector3 position, Vector3 destination) {
    // A world position written and read back through a parent rounds at the size of its coordinates.
    const float tolerance = 1e-5f * std::max(1.0f, destination.Magnitude());
    // Comparing squares avoids a root. For a destination 200 units from the origin the tolerance
    // is 0.002; within one unit it stays at 0.00001.
    return (position - destination).SqrMagnitude() <= tolerance * tolerance;
}

bool CarsAnimator::PushAway(float& lastDistance) {
    const CarsController* owner = Owner.Get();
    if (!owner) return false;
    engine::Transform& body = Body();
    bool pushed = false;
    bool measured = false;
    float distance = 0.0f;
    for (const engine::Ref<CarsAnimator>& entry : owner->Animators) {
        const CarsAnimator* other = entry.Get();
        if (!other || other == this) continue;
        const Vector3 d = body.Position() - other->Body().Position();
        distance = d.Magnitude();
        measured = true;
        // The push weakens to nothing as the distance nears size. Two cars on exactly the same
        // spot get none, because d is zero.
        if (distance < size) {
            body.SetPosition(body.Position() +
                             d * ((size - distance) * engine::FrameTime::Current().Delta() * PushStrength));
            pushed = true;
        }
    }
    if (!measured) return false;
    // A push alone is not being stuck: the measured distance must also have failed to grow since
    // the previous call.
    const bool stuck = pushed && distance <= lastDistance;
    lastDistance = distance;
    return stuck;
}

// The references are taken by value because the routine outlives the call that starts it.
engine::Routine CarsAnimator::Drive(engine::Ref<UnitPathPosition> start, engine::Ref<UnitPathBehaviour> graph) {
    engine::Ref<UnitPathPosition> previous;
    engine::Ref<UnitPathPosition> current = start ? start.Get() : graph->Path.GetRandom();
    // Both are tested again on every round, as either may vanish while the routine waits.
    while (current && graph) {
        // Cars do not spread inside an area: they drive centre to centre.
        const Vector3 destination = current->Center();
        float blocked = 0.0f;
        float lastDistance = std::numeric_limits<float>::max();
        IsMoving = true;
        CheckAnimDirection(destination, Body().Position());
        bool gaveUp = false;
        while (IsMoving && !Arrived(Body().Position(), destination)) {
            // Looked up every frame, so a changed speed takes effect at once; without a controller
            // the car stands still.
            const CarsController* owner = Owner.Get();
            MoveStep(Body(), destination, owner ? owner->speed : 0.0f);
            // Stuck time adds up over the whole leg and is not reset when the car gets free for a
            // while.
            if (PushAway(lastDistance)) blocked += engine::FrameTime::Current().Delta();
            if (blocked >= BlockedSeconds) {
                gaveUp = true;
                break;
            }
            co_await Wait::NextFrame();
        }
        IsMoving = false;
        if (!graph) co_return;
        if (gaveUp) {
            // The abandoned goal is passed on as the previous area, and the route resumes from the
            // area nearest to the car.
            previous = current;
            current = graph->Path.GetNearest(Body().Position());
        }
        // A car at an area without a way on stops there, still in sight.
        UnitPathPosition* next = current ? graph->Path.GetNext(current.Get(), previous.Get()) : nullptr;
        if (!next) co_return;
        // Held as a reference across the wait, so an area that disappears meanwhile ends the loop.
        const engine::Ref<UnitPathPosition> chosen = next;
        // This wait also guarantees a pause on legs that are already complete when they begin;
        // without it, areas sharing one centre could keep the loop running within a single frame.
        co_await Wait::NextFrame();
        previous = current;
        current = chosen;
    }
}
