#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

class BezierPath;
class EntityView;
class UnitAppearance;
class UnitPath;
class UnitPathPosition;

namespace engine {
class Transform;
}

// Everything that walks in the town: it owns the figure's animated look, moves its transform toward
// destinations at a steady speed, tells the look and its listeners of every step and stop, and runs one
// movement at a time: a walk through points, a walk along a curve, an endless stroll in a rectangle or the
// endless walk over a waypoint graph.
//
// Every movement works in world space: destinations, arrival and spacing compare world positions, so a figure
// under a moved, turned or scaled parent (a yard animal in its building) goes where it is sent.
class Unit : public engine::Behaviour {
public:
    using UnitList = std::vector<engine::Ref<Unit>>;

    // A point counts as reached closer than this (squared distance).
    static constexpr float ArrivalSqrDistance = 0.3f;
    // A spline walk is on the ground below this height.
    static constexpr float GroundHeight = 0.1f;
    // Another walker closer than this share of the own half size makes a spot taken.
    static constexpr float SpacingShare = 0.75f;
    // Spots drawn for a graph leg before the last one is taken anyway.
    static constexpr int SpotDraws = 6;

    float WaitMin = 1.5f;
    float WaitMax = 4.5f;
    float speed = 1.0f;
    // Raised with the unit once per stopped movement, after the look heard of it.
    Callback<void(Unit*)> OnStop;
    // Raised after every step with the step's destination.
    Callback<void(Unit*, engine::Vector3)> OnMove;
    engine::Ref<engine::Object> appearanceNode;
    engine::Ref<engine::Object> appearancePrefab;
    engine::Ref<UnitAppearance> appearance;
    engine::Ref<engine::Object> bubbleNode;
    // What is moved; the own object when not set.
    engine::Ref<engine::Object> Trans;
    // The direction of the last step; zero after a start or a stop.
    engine::Vector3 MoveVector;
    bool IsMoving = false;
    engine::RoutineHandle moveRoutine;
    engine::RoutineHandle pauseRoutine;
    bool IsPaused = false;

    Unit() = default;
    // A copy takes what a template authors; listeners, holds and routines start afresh.
    Unit(const Unit& other);

    float Speed() const { return speed; }
    void Speed(float value) { speed = value; }
    // Walkers do not steer around each other on the way; spacing comes from the spots they choose.
    bool LocalAvoidaneDisabled() const { return true; }
    engine::Vector3 DoLocalAvoidance(engine::Vector3 /*direction*/) const { return engine::Vector3::Zero(); }
    engine::Vector3 DoLocalAvoidance(engine::Vector3 /*direction*/, const UnitList* /*others*/) const {
        return engine::Vector3::Zero();
    }
    // The entity view on the unit's own object, looked for once.
    EntityView* View();
    // The transform that is moved.
    engine::Transform& Body() const;

    // The area held in a graph walk. Changing it moves the hold from the old area to the new one.
    UnitPathPosition* UsedPoint() const;
    void UsedPoint(UnitPathPosition* area);

    void SetupAppearance();
    void SetupAppearance(engine::Object* prefab);
    // For a unit that is its own look.
    void InitManual();

    // A unit of that kind over a copy of the look template, under a new root, left disabled.
    template <class T>
    static T* Create(engine::Object& prefab) {
        engine::Object* root = engine::Object::Create("Unit");
        T* unit = root->AddComponent<T>();
        Assemble(*unit, prefab);
        return unit;
    }

    bool IsWalking() const;
    // Holds the running movement for the seconds; only a unit that is active and enabled starts the timer that
    // ends the pause.
    void Pause(float seconds);

    // Whether the spot is free of every other listed walker (the walker itself, found through its view, and
    // walkers that are gone do not count).
    bool CheckFree(engine::Vector3 destination, const UnitList* others, float size);
    bool CheckFree(engine::Vector3 destination) { return CheckFree(destination, GetOthers(), GetHalfSize()); }
    // How long a world stroll stands: to the end of a loop of the look's current animation.
    float GetRandomWaitTime() const;

    virtual float GetSpeed() const { return speed; }
    virtual float GetHalfSize() const { return 0.25f; }
    virtual const UnitList* GetOthers() const { return nullptr; }
    // Stops the running movement with one stop report; nothing when none runs.
    virtual void StopWalking();
    // Walks to the world point; true in every case.
    virtual bool Move(engine::Vector3 point);
    // Walks through the world points in order; true in every case.
    virtual bool Move(const std::vector<engine::Vector3>& points);
    virtual void Move(BezierPath* path);
    // Strolls for ever inside the rectangle around the centre, both in the unit's parent frame.
    virtual void MoveAround(engine::Vector3 centre, engine::Vector2 area);
    // Strolls for ever inside the rectangle around the world centre.
    virtual void MoveAroundGlobal(engine::Vector3 centre, engine::Vector2 area);
    // Walks the graph for ever; without a graph, strolls on a short line through where it stands.
    virtual void MoveAround(UnitPath* graph, UnitPathPosition* first);
    virtual void MoveStart(engine::Vector3 destination);
    virtual void MoveStep(engine::Transform& transform, engine::Vector3 destination, float stepSpeed);
    virtual void MoveStop();

    static void Describe(engine::ClassBuilder<Unit>& c);

protected:
    void Awake() override;
    void OnDisable() override;

    // Raises OnStop unless a raising is under way: a stop reported from inside a stop handler reaches nobody.
    void RaiseStop();

private:
    static void Assemble(Unit& unit, engine::Object& prefab);
    // Destroys the current look (unless the unit is its own look) and copies the template's, when there is one.
    void SpawnLook();

    // Starts the movement through the slot: whatever the slot still holds (one started by a stop handler of the
    // request itself) ends without a report. Nothing starts on an inactive object, or, when asked, on a unit that
    // is not active and enabled.
    void Begin(engine::Routine routine, bool needsEnabled);
    // Whether the movement begun as `serial` has been stopped or replaced, as a handler of its own step or stop
    // may do.
    bool Superseded(uint32_t serial) const { return serial != moveSerial_; }
    engine::Transform* BodyParent() const;

    engine::Routine PointWalk(std::vector<engine::Vector3> points);
    engine::Routine SplineWalk(engine::Ref<BezierPath> path);
    // The local stroll (centre and area in the parent's frame) or the world stroll, which stands to the end of a
    // loop of the look's animation.
    engine::Routine Stroll(engine::Vector3 centre, engine::Vector2 area, bool world);
    engine::Routine GraphWalk(UnitPath* graph, engine::Ref<UnitPathPosition> first);
    engine::Routine PauseTimer(float seconds);
    // Whether the world destination is still to be reached by the running movement.
    bool Walking(engine::Vector3 destination) const;
    // Plays one of the area's states on arrival, by its chance; the extra time the state asks for.
    float PlayArrivalState(const UnitPathPosition& area);
    // The spot of the next leg: drawn until it is free, the last one taken anyway.
    engine::Vector3 DrawSpot(const UnitPathPosition& area, const UnitList* others, float halfSize);

    engine::Ref<EntityView> _view;
    bool viewLooked_ = false;
    engine::Ref<UnitPathPosition> _usedPoint;
    uint32_t moveSerial_ = 0;
    bool raisingStop_ = false;
};
