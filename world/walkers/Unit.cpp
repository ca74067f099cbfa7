/*
 * Moves a unit along points, a spline, random strolls or a waypoint graph, and reports steps and
 * stops to its look and listeners. A Move or MoveAround call stops the old walk and hands a
 * coroutine to Begin, which keeps its handle in moveRoutine. Each coroutine notes moveSerial_ and
 * checks it after calls that run handlers, because a handler may have replaced the walk meanwhile.
 * MoveStart, MoveStep and MoveStop are the steps the walks share.
 */
#include "world/walkers/Unit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/CatmullRom.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "foundation/ExtensionsCallbacks.h"
#include "visuals/Billboard.h"
#include "visuals/Effects.h"
#include "world/EntityView.h"
#include "world/walkers/BezierPath.h"
#include "world/walkers/UnitAppearance.h"
#include "world/walkers/UnitAppearance2D.h"
#include "world/walkers/UnitPath.h"
#include "world/walkers/UnitPathPosition.h"

REGISTER_CLASS(Unit, engine::Behaviour)

using engine::Vector2;
using engine::Vector3;
using engine::Wait;

void Unit::Describe(engine::ClassBuilder<Unit>& c) {
    c.Field("WaitMin", &Unit::WaitMin)
        .Field("WaitMax", &Unit::WaitMax)
        .Field("speed", &Unit::speed)
        .Field("appearanceNode", &Unit::appearanceNode)
        .Field("appearancePrefab", &Unit::appearancePrefab)
        .Field("appearance", &Unit::appearance)
        .Field("bubbleNode", &Unit::bubbleNode)
        .Field("Trans", &Unit::Trans);
}

Unit::Unit(const Unit& other)
    : engine::Behaviour(other),
      WaitMin(other.WaitMin),
      WaitMax(other.WaitMax),
      speed(other.speed),
      appearanceNode(other.appearanceNode),
      appearancePrefab(other.appearancePrefab),
      appearance(other.appearance),
      bubbleNode(other.bubbleNode),
      Trans(other.Trans) {}

// ---- parts ----

engine::Transform& Unit::Body() const {
    // Falls back to the unit's own object when Trans is unset or its object is gone.
    engine::Object* moved = Trans.Get();
    return moved ? moved->GetTransform() : GetTransform();
}

engine::Transform* Unit::BodyParent() const {
    engine::Object* parent = Body().Owner().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

EntityView* Unit::View() {
    // The flag remembers the search itself, so a unit without a view does not search again at each
    // spacing check.
    if (!viewLooked_) {
        _view = GetComponent<EntityView>();
        viewLooked_ = true;
    }
    return _view.Get();
}

UnitPathPosition* Unit::UsedPoint() const {
    return _usedPoint.Get();
}

// Moves this unit's place in the areas' Users counts: one off the old area, one onto the new.
// Setting the same area again returns early and leaves the count as it was, and null just gives
// the place up.
void Unit::UsedPoint(UnitPathPosition* area) {
    UnitPathPosition* old = _usedPoint.Get();
    if (old == area) return;
    if (old) --old->Users;
    if (area) ++area->Users;
    _usedPoint = area;
}

// ---- the look ----

void Unit::Awake() {
    if (!Trans) Trans = &Owner();
    if (!appearance && appearancePrefab) SetupAppearance();
}

void Unit::SetupAppearance() {
    SpawnLook();
    // Without a prefab SpawnLook leaves no look, so the component on the unit's own object serves.
    if (!appearancePrefab) appearance = GetComponent<UnitAppearance>();
}

void Unit::SetupAppearance(engine::Object* prefab) {
    appearancePrefab = prefab;
    SpawnLook();
}

void Unit::SpawnLook() {
    UnitAppearance* old = appearance.Get();
    // A unit that is its own look keeps its object.
    if (old && &old->Owner() != &Owner()) UnitAppearance::Despawn(old);
    // Cleared before the prefab is tested, so a unit without a prefab ends up with no look instead
    // of the despawned one.
    appearance = nullptr;
    engine::Object* prefab = appearancePrefab.Get();
    if (!prefab) return;
    engine::Object* node = appearanceNode.Get();
    appearance = UnitAppearance::Spawn(node ? *node : Owner(), *prefab);
}

// Makes the unit its own look: node and prefab both name its own object, and the look component is
// found there or added. That is the case in which SpawnLook must not despawn the old look.
void Unit::InitManual() {
    if (appearance) return;
    appearanceNode = &Owner();
    appearancePrefab = &Owner();
    UnitAppearance* own = GetComponent<UnitAppearance>();
    appearance = own ? own : Owner().AddComponent<UnitAppearance2D>();
}

void Unit::Assemble(Unit& unit, engine::Object& prefab) {
    engine::Object& root = unit.Owner();
    engine::Object* node = engine::Object::Create("appearence", &root);
    node->GetTransform().SetLocalPosition(Vector3::Zero());
    unit.appearanceNode = node;
    unit.appearancePrefab = &prefab;
    unit.SetupAppearance();
    engine::Object* bubble = root.FindInDescendants("bubble node");
    if (!bubble) {
        bubble = engine::Object::Create("bubble node", &root);
        engine::Transform& t = bubble->GetTransform();
        t.SetLocalScale(Vector3::One());
        t.SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
        Billboard::ApplyBillboardRotation(t);
    }
    // A bubble node found deeper in the hierarchy is brought directly under the root, like a newly
    // made one.
    bubble->SetParent(&root, false);
    unit.bubbleNode = bubble;
    // The unit comes out disabled and must be enabled before a graph walk or a pause timer can
    // run; see Begin and Pause.
    unit.SetEnabled(false);
}

// ---- movements ----

bool Unit::IsWalking() const {
    return moveRoutine.IsRunning();
}

void Unit::StopWalking() {
    if (!moveRoutine.IsRunning()) return;
    // The handle leaves the slot before anyone hears of the stop, so a movement a stop handler starts finds
    // the slot free and survives; only the routine taken here is stopped.
    const engine::RoutineHandle running = std::exchange(moveRoutine, {});
    // Raised before MoveStop runs the handlers, so the number held by the stopped walk is already
    // out of date when they act.
    ++moveSerial_;
    IsMoving = false;
    MoveStop();
    StopRoutine(running);
}

void Unit::Begin(engine::Routine routine, bool needsEnabled) {
    // Callers have stopped the old walk already, so a routine found here was started by a stop
    // handler. It is replaced without a stop report.
    if (moveRoutine.IsRunning()) StopRoutine(moveRoutine);
    moveRoutine.Reset();
    // Raised before the routine starts, so the walk notes a number that holds until the next
    // start, stop or disable.
    ++moveSerial_;
    if (!Owner().ActiveInHierarchy()) return;
    if (needsEnabled && !IsActiveAndEnabled()) return;
    moveRoutine = StartRoutine(std::move(routine));
}

bool Unit::Move(Vector3 point) {
    return Move(std::vector<Vector3>{point});
}

bool Unit::Move(const std::vector<Vector3>& points) {
    StopWalking();
    // Set at once, because PointWalk lets two frames pass before it raises the flag itself.
    IsMoving = true;
    Begin(PointWalk(points), false);
    return true;
}

void Unit::Move(BezierPath* path) {
    StopWalking();
    IsMoving = true;
    Begin(SplineWalk(path), false);
}

void Unit::MoveAround(Vector3 centre, Vector2 area) {
    StopWalking();
    Begin(Stroll(centre, area, false), false);
}

void Unit::MoveAroundGlobal(Vector3 centre, Vector2 area) {
    StopWalking();
    Begin(Stroll(centre, area, true), false);
}

void Unit::MoveAround(UnitPath* graph, UnitPathPosition* first) {
    if (!graph) {
        // Without a graph the unit strolls along its parent's x axis, up to half a unit either
        // side of where it stands. The centre is a local position because this stroll draws in the
        // parent's frame.
        MoveAround(Body().LocalPosition(), Vector2(1.0f, 0.0f));
        return;
    }
    StopWalking();
    Begin(GraphWalk(graph, first), true);
}

// A new pause replaces the running one instead of adding to it: 5 seconds, then 1 second asked for
// two seconds later, ends three seconds after the first call. The walk's routine keeps running and
// merely skips its steps.
void Unit::Pause(float seconds) {
    if (pauseRoutine.IsRunning()) StopRoutine(pauseRoutine);
    pauseRoutine.Reset();
    IsPaused = true;
    if (!IsActiveAndEnabled()) return;
    pauseRoutine = StartRoutine(PauseTimer(seconds));
}

engine::Routine Unit::PauseTimer(float seconds) {
    co_await Wait::Seconds(seconds);
    IsPaused = false;
}

// ---- steps ----

void Unit::MoveStart(Vector3 destination) {
    MoveVector = Vector3::Zero();
    if (UnitAppearance* look = appearance.Get()) look->OnMove(destination, 1.0f);
}

void Unit::MoveStep(engine::Transform& transform, Vector3 destination, float stepSpeed) {
    const float own = GetSpeed();
    // The look gets the pace relative to the unit's present speed: a walk begun at 2 while
    // GetSpeed now gives 4 reports 0.5. A speed of zero reports 1 instead of dividing by it.
    if (UnitAppearance* look = appearance.Get()) look->OnMove(destination, own > 0.0f ? stepSpeed / own : 1.0f);
    const Vector3 from = transform.Position();
    const Vector3 way = destination - from;
    const float length = way.Magnitude();
    MoveVector = length > 0.0f ? way / length : Vector3::Zero();
    transform.SetPosition(Vector3::MoveTowards(from, destination, stepSpeed * engine::FrameTime::Current().Delta()));
    // Comes after the position is set, so listeners see the new place. They may start or stop a
    // walk here, which is why the walks test Superseded after a step.
    ExtensionsCallbacks::Execute(OnMove, this, destination);
}

void Unit::MoveStop() {
    MoveVector = Vector3::Zero();
    // The area is given up before the look and the listeners hear of the stop, so a handler may
    // claim another without it being cleared afterwards.
    UsedPoint(nullptr);
    if (UnitAppearance* look = appearance.Get()) look->OnStop();
    RaiseStop();
}

void Unit::RaiseStop() {
    // A handler that stops the unit again gets no second round of OnStop, which could otherwise
    // recurse without end.
    if (raisingStop_) return;
    // The handlers subscribed when the raising began all run; what they subscribe or unsubscribe stays.
    raisingStop_ = true;
    ExtensionsCallbacks::Execute(OnStop, this);
    raisingStop_ = false;
}

// Ends the walk silently: the area is freed and the slot emptied, but neither the look nor the
// OnStop listeners are told.
void Unit::OnDisable() {
    UsedPoint(nullptr);
    IsMoving = false;
    if (moveRoutine.IsRunning()) StopRoutine(moveRoutine);
    moveRoutine.Reset();
    ++moveSerial_;
}

bool Unit::Walking(Vector3 destination) const {
    // Clearing IsMoving ends a walk's loop as surely as arriving does. Distances are compared
    // squared, which saves a root.
    return IsMoving && (Body().Position() - destination).SqrMagnitude() >= ArrivalSqrDistance;
}

// ---- the walks ----

engine::Routine Unit::PointWalk(std::vector<Vector3> points) {
    const uint32_t serial = moveSerial_;
    co_await Wait::NextFrame();
    if (points.empty()) {
        // An empty list still goes through StopWalking, so the listeners get their stop.
        StopWalking();
        co_return;
    }
    // Read once: a speed changed on the way affects the next walk, not this one.
    const float stepSpeed = GetSpeed();
    co_await Wait::NextFrame();
    for (size_t k = 0; k < points.size(); ++k) {
        const Vector3 point = points[k];
        IsMoving = true;
        if (k == 0) MoveStart(point);
        while (Walking(point)) {
            // A pause skips the step but not the loop, so the walk resumes toward the same point.
            if (!IsPaused) MoveStep(Body(), point, stepSpeed);
            if (Superseded(serial)) co_return;
            co_await Wait::NextFrame();
        }
        if (k + 1 == points.size()) break;
        // Standing at a point between others is no stop: the look keeps walking.
        co_await Wait::Seconds(engine::Random::Range(WaitMin, WaitMax));
        while (IsPaused)
            co_await Wait::NextFrame();
    }
    // The routine ends as soon as this returns; its own stop was taken out of the slot first.
    StopWalking();
}

engine::Routine Unit::SplineWalk(engine::Ref<BezierPath> path) {
    const uint32_t serial = moveSerial_;
    co_await Wait::NextFrame();
    BezierPath* spline = path.Get();
    if (!spline || spline->Count() == 0) {
        StopWalking();
        co_return;
    }
    std::vector<Vector3> nodes(spline->Count());
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i] = (*spline)[i];
    Body().SetPosition(nodes[0]);
    bool grounded = nodes[0].y < GroundHeight;
    const float stepSpeed = GetSpeed();
    // The last segment does not count toward the length.
    float length = 0.0f;
    // Paths of one or two nodes sum to zero here. Then t starts at 1, the loop below is skipped
    // and the unit stops on the first node.
    for (size_t i = 0; i + 2 < nodes.size(); ++i)
        length += Vector3::Distance(nodes[i], nodes[i + 1]);
    // Share of the route covered per second. With stretches of 3, 4 and 5 the length is 7, so a
    // speed of 3.5 gives 0.5: two seconds on the ground, or one in the air.
    const float timestep = length > 0.0f ? stepSpeed / length : 0.0f;
    float t = length > 0.0f ? 0.0f : 1.0f;
    co_await Wait::NextFrame();
    const std::vector<Vector3> controls = engine::CatmullRom::ControlPoints(nodes);
    static const std::string dust = "DustSmall";
    while (t < 1.0f) {
        const Vector3 p =
            nodes.size() == 1 ? nodes[0] : engine::CatmullRom::Interpolate(controls, t).value_or(nodes.back());
        engine::Transform& body = Body();
        // Closes four fifths of the gap to the curve point; MoveStep then covers more of the rest
        // and reports the step.
        body.SetPosition(Vector3::Lerp(body.Position(), p, 0.8f));
        // True when the curve crosses GroundHeight in either direction, so both take-off and
        // landing raise dust, at height zero beneath the body.
        if ((p.y < GroundHeight) != grounded) {
            grounded = !grounded;
            Vector3 at = body.Position();
            at.y = 0.0f;
            Effects::Play(at, dust);
        }
        MoveStep(body, p, stepSpeed);
        if (Superseded(serial)) co_return;
        // The part in the air goes by twice as fast.
        t += (grounded ? 1.0f : 2.0f) * engine::FrameTime::Current().Delta() * timestep;
        co_await Wait::NextFrame();
    }
    StopWalking();
}

engine::Routine Unit::Stroll(Vector3 centre, Vector2 area, bool world) {
    const uint32_t serial = moveSerial_;
    co_await Wait::NextFrame();
    const float stepSpeed = GetSpeed();
    while (true) {
        IsMoving = true;
        // An area of 4 by 2 gives x from -2 to 2 and z from -1 to 1 around the centre.
        const float x = engine::Random::Range(-area.x / 2.0f, area.x / 2.0f);
        const float z = engine::Random::Range(-area.y / 2.0f, area.y / 2.0f);
        // A local stroll draws in the parent's frame; either walks to its destination in the world's.
        const Vector3 drawn = centre + Vector3(x, 0.0f, z);
        const engine::Transform* parent = world ? nullptr : BodyParent();
        const Vector3 destination = parent ? parent->TransformPoint(drawn) : drawn;
        MoveStart(destination);
        while (Walking(destination)) {
            if (!IsPaused) MoveStep(Body(), destination, stepSpeed);
            if (Superseded(serial)) co_return;
            co_await Wait::NextFrame();
        }
        // Unlike StopWalking, this reports the stop but leaves the routine in its slot, so the
        // stroll can go on to its next spot.
        MoveStop();
        if (Superseded(serial)) co_return;
        if (world) {
            co_await Wait::NextFrame();
            co_await Wait::Seconds(GetRandomWaitTime());
        } else {
            co_await Wait::Seconds(engine::Random::Range(WaitMin, WaitMax));
        }
        while (IsPaused)
            co_await Wait::NextFrame();
    }
}

float Unit::GetRandomWaitTime() const {
    const UnitAppearance* look = appearance.Get();
    const float length = look ? look->CurrentAnimationTime() : 0.0f;
    if (length <= 0.0f) return engine::Random::Range(WaitMin, WaitMax);
    const float left = look->CurrentAnimationTimeLeft();
    // Whole seconds, halves to even: the stand ends where a loop of the animation does.
    const float loops = std::nearbyint(std::max(0.0f, engine::Random::Range(WaitMin, WaitMax) - left));
    // With a loop of 2 seconds, 0.5 left and a draw of 3.2, the difference 2.7 rounds to 3 loops,
    // and the wait is 0.5 + 6 = 6.5 seconds. A draw shorter than the time left waits out the
    // current loop alone.
    return left + length * loops;
}

// ---- the graph walk ----

bool Unit::CheckFree(Vector3 destination, const UnitList* others, float size) {
    if (!others || others->empty()) return true;
    EntityView* view = View();
    const engine::Object* self = view ? &view->Owner() : nullptr;
    const float limit = SpacingShare * size;
    for (const engine::Ref<Unit>& entry : *others) {
        const Unit* other = entry.Get();
        if (!other || &other->Owner() == self) continue;
        // Measures to where the others stand now, not to where they are heading. A distance of
        // exactly the limit still counts as free.
        if (Vector3::Distance(other->Body().Position(), destination) < limit) return false;
    }
    return true;
}

float Unit::PlayArrivalState(const UnitPathPosition& area) {
    if (area.States.empty()) return 0.0f;
    // With a chance of 50, a draw of 0.5 gives 49.5 and plays a state, while 0.6 gives 59.4 and
    // plays none.
    if (engine::Random::Value() * 99.0f >= static_cast<float>(area.StateChance)) return 0.0f;
    const AnimationState& state =
        area.States[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(area.States.size())))];
    if (UnitAppearance* look = appearance.Get()) {
        if (state.FlipState == FlipState::Right) look->Reverted(true);
        if (state.FlipState == FlipState::Left) look->Reverted(false);
        if (state.AnimationName.IsDefined()) look->TriggerState(state.Hash());
    }
    // Added to the wait at the area, even when the unit has no look to play the state.
    return state.DurationOffset;
}

Vector3 Unit::DrawSpot(const UnitPathPosition& area, const UnitList* others, float halfSize) {
    Vector3 spot = area.GetRandomPoint(false, nullptr);
    // Counts from 1 because the first draw is made above. The last permitted draw is taken
    // unchecked, so a crowded area still yields a spot.
    for (int draw = 1; draw < SpotDraws && !CheckFree(spot, others, halfSize); ++draw)
        spot = area.GetRandomPoint(false, nullptr);
    return spot;
}

engine::Routine Unit::GraphWalk(UnitPath* graph, engine::Ref<UnitPathPosition> first) {
    const uint32_t serial = moveSerial_;
    co_await Wait::NextFrame();
    engine::Ref<UnitPathPosition> previous;
    Vector3 target = Body().Position();
    engine::Ref<UnitPathPosition> current = graph->GetOverlapping(target);
    if (first) {
        // A unit already standing in the first area keeps its own position as the target, so the
        // first leg takes no time. Otherwise it heads for a random point there.
        if (current != first.Get()) target = first->GetRandomPoint(false, nullptr);
        current = first;
    } else if (!current) {
        current = graph->GetNearest(target);
        if (current) target = current->GetRandomPoint(false, nullptr);
    }
    if (!current) co_return;
    UsedPoint(current);
    const float stepSpeed = GetSpeed();
    const float halfSize = GetHalfSize();
    const UnitList* others = GetOthers();
    while (true) {
        IsMoving = true;
        MoveStart(target);
        Vector3 step = target - Body().Position();
        // A leg is walked by time, not by distance: 6 units at speed 2 take 3 seconds. A speed of
        // zero gives no travel, so the unit counts as arrived at once.
        const float travel = stepSpeed > 0.0f ? step.Magnitude() / stepSpeed : 0.0f;
        step = step.Normalized() * stepSpeed;
        float travelled = 0.0f;
        while (travel > travelled && IsMoving) {
            if (!IsPaused) {
                // One second ahead: the step moves speed × frame time toward it.
                MoveStep(Body(), Body().Position() + step, stepSpeed);
                if (Superseded(serial)) co_return;
                // Paused frames are not counted, so a pause delays the arrival without shortening
                // the way.
                travelled += engine::FrameTime::Current().Delta();
            }
            co_await Wait::NextFrame();
        }
        IsMoving = false;
        // Gives up the current area as well, so the unit no longer counts there when the next one
        // is chosen.
        MoveStop();
        if (Superseded(serial) || !current) co_return;
        const float extraWait = PlayArrivalState(*current);
        UnitPathPosition* next = graph->GetNext(current.Get(), previous.Get());
        // No way on: the walk ends here, holding nothing.
        if (!next) co_return;
        // The next area is claimed before the waits, so the unit counts among its users while it
        // still stands here.
        UsedPoint(next);
        const engine::Ref<UnitPathPosition> held = next;
        co_await Wait::NextFrame();
        co_await Wait::Seconds(current ? current->Wait.GetRandom() : 0.0f);
        const UnitAppearance* look = appearance.Get();
        // Read after the area's own wait, because the time left in the animation has changed by
        // then. The unit sets off when the loop ends, plus the state's offset.
        co_await Wait::Seconds((look ? look->CurrentAnimationTimeLeft() : 0.0f) + extraWait);
        while (IsPaused)
            co_await Wait::NextFrame();
        // The area may have been destroyed during the waits; the reference then reads as empty and
        // the walk ends.
        if (!held) co_return;
        previous = current;
        current = held;
        // Drawn after the waits, so the spacing check uses the others' positions at the moment of
        // leaving.
        target = DrawSpot(*held, others, halfSize);
    }
}
