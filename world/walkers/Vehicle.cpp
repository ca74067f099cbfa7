/*
 * Drives a vehicle along cached routes, one drive at a time. Send, Summon, SpeedUp and
 * PlayFirstAppearance lead to Set, which stops the running routine, raises pathSerial_ and starts
 * PathRoutine; that moves the transform frame by frame, informs hooks and reactors, and closes
 * with PathDone. Awake must have built the caches and gathered reactors and colliders before that.
 * Hooks may order another drive from inside a running one, so the routine compares its serial
 * after calling them and gives way when replaced.
 */
#include "world/walkers/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "player/Player.h"
#include "visuals/Easing.h"
#include "world/walkers/BezierPath.h"
#include "world/walkers/IVehicleMoveReactor.h"

REGISTER_CLASS(Vehicle, engine::Behaviour)

using engine::Quaternion;
using engine::Vector3;
using engine::Wait;

namespace {

// The share of the way to the route's point the vehicle closes each frame.
constexpr float kFollow = 0.9f;

PathData NodesData(const BezierPath& path, bool reversed) {
    if (!reversed) return PathData(path.Nodes);
    const std::vector<engine::Ref<engine::Object>> nodes = path.ReverseNodes();
    return PathData(nodes);
}

}  // namespace

void Vehicle::Describe(engine::ClassBuilder<Vehicle>& c) {
    c.Field("PathIn", &Vehicle::PathIn)
        .Field("PathOut", &Vehicle::PathOut)
        .Field("PathSpeedUp", &Vehicle::PathSpeedUp)
        .Field("PathFirst", &Vehicle::PathFirst)
        .Field("SpeedNormal", &Vehicle::SpeedNormal)
        .Field("SpeedFast", &Vehicle::SpeedFast);
    c.Operation("PlayFirstAppearance", &Vehicle::PlayFirstAppearance)
        .Operation("Send", static_cast<void (Vehicle::*)()>(&Vehicle::Send))
        .Operation("Summon", &Vehicle::Summon)
        .Operation("SpeedUp", &Vehicle::SpeedUp);
}

Vehicle::Vehicle() : PathEasing(&Easing::easeInOutSine) {}

// PathEasing is not copied: after Awake the other vehicle's function captures that vehicle's
// `this`. The copy holds a plain curve until its own Awake binds one to itself.
Vehicle::Vehicle(const Vehicle& other)
    : engine::Behaviour(other),
      IEntityView(other),
      IClickable(other),
      PathIn(other.PathIn),
      PathOut(other.PathOut),
      PathSpeedUp(other.PathSpeedUp),
      PathFirst(other.PathFirst),
      SpeedNormal(other.SpeedNormal),
      SpeedFast(other.SpeedFast),
      PathEasing(&Easing::easeInOutSine) {}

// ---- creation ----

void Vehicle::Awake() {
    PathEasing = [this](float start, float end, float value) { return EaseFunc(start, end, value); };
    Reactors.clear();
    for (IVehicleMoveReactor* reactor : engine::Behaviour::Owner().GetComponentsInChildren<IVehicleMoveReactor>(true))
        Reactors.emplace_back(reactor);
    Colliders.clear();
    for (engine::Collider* collider : engine::Behaviour::Owner().GetComponentsInChildren<engine::Collider>(true))
        Colliders.emplace_back(collider);
    // typeid of *this names the object's actual class, so each subclass has its own entry;
    // try_emplace leaves an existing entry alone.
    Vehicles.try_emplace(std::type_index(typeid(*this)), this);
    const BezierPath* in = PathIn.Get();
    // Without a route home the caches stay null, and a later Set with one of them logs an error
    // instead of driving.
    if (!in) {
        engine::Log::Error("Path is null");
        return;
    }
    GetTransform().SetPosition((*in)[0]);
    PathInCache = std::make_shared<const PathData>(NodesData(*in, false));
    const BezierPath* out = PathOut.Get();
    PathOutCache = std::make_shared<const PathData>(out ? NodesData(*out, false) : NodesData(*in, true));
    const BezierPath* hurried = PathSpeedUp.Get();
    PathSpeedUpCache = hurried ? std::make_shared<const PathData>(NodesData(*hurried, false)) : PathInCache;
}

void Vehicle::OnDestroy() {
    Owner = nullptr;
    LeaveVehicles();
}

void Vehicle::LeaveVehicles() {
    const auto it = Vehicles.find(std::type_index(typeid(*this)));
    // A later vehicle of the same class was never entered, so it must not remove the first one's
    // entry.
    if (it != Vehicles.end() && it->second.Get() == this) Vehicles.erase(it);
}

// ---- the view ----

void Vehicle::Init(EntityBase* entity, EntityData* /*definition*/) {
    Owner = entity;
}

void Vehicle::Deinit() {
    Owner = nullptr;
}

void Vehicle::OnTap() {
    const Player* shown = Player::Active();
    EntityBase* entity = Owner.Get();
    if (!shown || !shown->IsCurrent() || !entity || !Available) return;
    ComponentMapObjectData* data = entity->GetData<ComponentMapObjectData>();
    if (!data) return;
    // The vehicle stands away from its building: the camera stays where the player is looking.
    const bool focus = data->FocusOnTap;
    data->FocusOnTap = false;
    data->OnObjectSelect();
    // The flag is put back, so the camera is held still for this selection alone.
    data->FocusOnTap = focus;
}

// ---- the orders ----

void Vehicle::PlayFirstAppearance() {
    const BezierPath* first = PathFirst.Get();
    if (!first) {
        engine::Log::Error("the vehicle has no route for its first appearance", this);
        return;
    }
    // IsGoingOut is left as it stands; on a new vehicle it is false, so this drive ends at home
    // with Available set.
    Set(std::make_shared<const PathData>(NodesData(*first, false)));
}

void Vehicle::Send(Vector3 /*target*/) {
    Send();
}

void Vehicle::Send() {
    if (!Available) return;
    IsGoingOut = true;
    Set(PathOutCache);
}

void Vehicle::Summon() {
    // A new vehicle is not Available, so this can also start its first drive home. A call during a
    // drive begins the route home from its start.
    if (Available) return;
    IsGoingOut = false;
    Set(IsSpeedUp ? PathSpeedUpCache : PathInCache);
}

void Vehicle::SpeedUp(float /*customSpeed*/) {
    // At home the mark stays set for the next drive, which then takes SpeedFast.
    IsSpeedUp = true;
    if (Available) return;
    IsGoingOut = false;
    Set(PathSpeedUpCache);
}

void Vehicle::Set(Cache data) {
    if (pathRoutine.IsRunning()) StopRoutine(pathRoutine);
    pathRoutine.Reset();
    // Raised even when no drive follows, so a routine that is calling a hook at this moment finds
    // itself replaced and ends.
    const uint32_t serial = ++pathSerial_;
    if (!data) {
        engine::Log::Error("the vehicle has no route to drive", this);
        return;
    }
    // On an inactive object the old drive is stopped and no new one begins; Available keeps its
    // value.
    if (!engine::Behaviour::Owner().ActiveInHierarchy()) return;
    const engine::RoutineHandle started = StartRoutine(PathRoutine(std::move(data)));
    // A hook of the new drive may already have replaced it with another, whose handle the slot keeps.
    if (!Superseded(serial)) pathRoutine = started;
}

// ---- the hooks ----

engine::RoutineHandle Vehicle::StartPathPrepareRoutine(const PathData& /*data*/) {
    return StartRoutine(OneFrame());
}

engine::Routine Vehicle::OneFrame() {
    co_await Wait::NextFrame();
}

void Vehicle::OnPathBegin(const PathData& /*data*/) {}

void Vehicle::OnMove(engine::Transform& /*transform*/, Vector3 /*previous*/, Vector3 /*current*/,
                     Quaternion /*rotation*/) {}

void Vehicle::OnAway() {
    if (Available) return;
    // Without this the drive home would end as a route away, and PathDone would call OnAway again.
    IsGoingOut = false;
    Set(IsSpeedUp ? PathSpeedUpCache : PathInCache);
}

void Vehicle::OnReturn() {
    ExtensionsCallbacks::Execute(OnReturnEvent);
}

// ---- the drive ----

float Vehicle::EaseFunc(float start, float end, float value) const {
    const float e = IsGoingOut ? Easing::easeInSine(start, end, value) : Easing::easeOutSine(start, end, value);
    // Moves a quarter of the way from the curve to the raw value, which fits the 0 to 1 range the
    // drive uses. Going out, 0.5 eases to about 0.29 and ends near 0.34; coming home it eases to
    // about 0.71 and ends near 0.66.
    return e + (value - e) * 0.25f;
}

Quaternion Vehicle::Interp(Quaternion a, Quaternion b, float amount) {
    return Quaternion::Slerp(a, b, engine::Mathf::Clamp01(amount));
}

Quaternion Vehicle::Interp(const engine::Transform& a, const engine::Transform& b, float amount) {
    return Interp(a.Rotation(), b.Rotation(), amount);
}

void Vehicle::SetColliders(bool enabled) {
    for (const engine::Ref<engine::Collider>& collider : Colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(enabled);
}

// The shared pointer is held by the coroutine, so the route outlives the frames of the drive
// whatever happens to the caches.
engine::Routine Vehicle::PathRoutine(Cache data) {
    // Taken before any hook or reactor is called, while pathSerial_ still holds the value Set gave
    // this drive.
    const uint32_t serial = pathSerial_;
    // Cleared before the hooks run, so a Send from one of them is refused, while Summon and
    // SpeedUp can replace the drive.
    Available = false;
    SetColliders(false);
    OnPathBegin(*data);
    for (size_t i = Reactors.size(); i-- > 0;)
        if (IVehicleMoveReactor* reactor = Reactors[i].Get()) reactor->PathBegin(*data);
    if (Superseded(serial)) co_return;
    co_await Wait::For(StartPathPrepareRoutine(*data));
    if (Superseded(serial)) co_return;

    // Read once for the whole drive; SpeedUp changes the pace of a running one by replacing it.
    const float speed = IsSpeedUp ? SpeedFast : SpeedNormal;
    const float length = data->Length;
    const size_t count = data->Path.size();
    const std::vector<Quaternion>& turns = data->Rotation;
    float t = 0.0f;
    while (true) {
        engine::Transform& transform = GetTransform();
        const Vector3 previous = transform.Position();
        const float e = PathEasing(0.0f, 1.0f, t);
        // When the route yields no point, the vehicle stays where it is.
        const Vector3 point = data->GetAtPos(e).value_or(previous);
        // A gap of 2 units shrinks to 0.2 in this frame, so the vehicle trails the route slightly.
        // The hooks below receive the route's point, not this position.
        transform.SetPosition(Vector3::Lerp(previous, point, kFollow));
        Quaternion rotation = Quaternion::Identity();
        if (count > 0 && turns.size() == count) {
            // Spreads progress over the turns: with 5 of them, e = 0.5 gives 2.5, so k = 2 and
            // turns 2 and 3 are blended half and half. At e = 1, k is held at 4 and both sides are
            // the last turn.
            const float scaled = e * static_cast<float>(count);
            const size_t k = std::min(static_cast<size_t>(std::max(0.0f, std::floor(scaled))), count - 1);
            rotation = Interp(turns[k], turns[std::min(k + 1, count - 1)], scaled - static_cast<float>(k));
        }
        OnMove(transform, previous, point, rotation);
        engine::Object* parentObject = engine::Behaviour::Owner().Parent();
        engine::Transform* parent = parentObject ? &parentObject->GetTransform() : nullptr;
        for (size_t i = Reactors.size(); i-- > 0;)
            if (IVehicleMoveReactor* reactor = Reactors[i].Get()) reactor->OnMove(parent, previous, point, rotation);
        if (Superseded(serial)) co_return;
        // Tested after the step, so the position at t = 1 is also applied and reported before the
        // drive ends.
        if (t >= 1.0f) break;
        // A route of no length is over at once.
        t = length > 0.0f ? std::min(1.0f, t + engine::FrameTime::Current().Delta() * speed / length) : 1.0f;
        co_await Wait::NextFrame();
    }
    // Emptied before the callbacks: a Set made from PathDone would otherwise try to stop the very
    // routine it is called from.
    pathRoutine.Reset();
    for (size_t i = Reactors.size(); i-- > 0;)
        if (IVehicleMoveReactor* reactor = Reactors[i].Get()) reactor->PathDone(*data);
    if (Superseded(serial)) co_return;
    PathDone();
}

void Vehicle::PathDone() {
    // Cleared before OnAway is called, so by default the way back after a hurried trip out uses
    // the ordinary route and speed.
    IsSpeedUp = false;
    // Must precede both hooks: the base OnAway does nothing while Available is true, and listeners
    // of OnReturn find the vehicle ready to be sent.
    Available = !IsGoingOut;
    if (IsGoingOut) {
        OnAway();
        return;
    }
    SetColliders(true);
    OnReturn();
}

// The route is taken by value, so the coroutine keeps its own copy across its waits.
engine::Routine Vehicle::RotateTowardPathRoutine(PathData data, bool instant) {
    if (data.Path.size() < 3) co_return;
    // The first real node toward the second, on the ground.
    const Vector3 from = data.Path[1];
    const Vector3 to = data.Path[std::min<size_t>(2, data.Path.size() - 1)];
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    engine::Transform& transform = GetTransform();
    const Vector3 start = transform.EulerAngles();
    // The angle is measured from the z axis toward x, so dx = 1, dz = 0 gives 90 degrees. Nodes
    // with no distance on the ground between them keep the present heading.
    const float target = dx == 0.0f && dz == 0.0f ? start.y : std::atan2(dx, dz) * engine::Mathf::kRad2Deg;
    if (!instant) {
        // Progress per second: a turn of 89 degrees gives 1, thus one second, and 179 gives 0.5,
        // thus two. Turns below 21.5 degrees are capped at 4, a quarter of a second; the added 1
        // prevents division by zero.
        const float rate = std::min(4.0f, 90.0f / (std::fabs(engine::Mathf::DeltaAngle(start.y, target)) + 1.0f));
        for (float w = 0.0f; w < 1.0f;) {
            const float yaw = engine::Mathf::LerpAngle(start.y, target, Easing::easeInOutSine(0.0f, 1.0f, w));
            transform.SetEulerAngles({start.x, yaw, start.z});
            co_await Wait::NextFrame();
            w += engine::FrameTime::Current().Delta() * rate;
        }
    }
    // The loop ends without drawing w = 1, so the exact heading is set here, as it is for an
    // instant turn.
    transform.SetEulerAngles({start.x, target, start.z});
}
