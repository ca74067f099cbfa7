#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "world/IEntityView.h"
#include "world/input/IClickable.h"
#include "world/walkers/PathData.h"

class BezierPath;
class EntityBase;
class EntityData;
class IVehicleMoveReactor;

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// The view of an entity that comes and goes along authored routes: it drives in to its home at the end of its
// route home, can be sent away and then comes straight back, can be hurried along a faster route, and has a
// route for its first appearance. While it drives it cannot be tapped and its colliders are off; at home a tap
// selects its entity as a tap on the building would, without moving the camera. Every step of a drive goes to
// the reactors under it and to hooks a subclass may take.
//
// What sends it (a button, an animation event, a subclass) is authored: Send, Summon, SpeedUp and
// PlayFirstAppearance are also operations that content can name.
class Vehicle : public engine::Behaviour, public IEntityView, public IClickable {
public:
    using PathEase = std::function<float(float start, float end, float value)>;
    using Cache = std::shared_ptr<const PathData>;

    // The route home; its first node is where a new vehicle stands.
    engine::Ref<BezierPath> PathIn;
    // The route away; without it, the route home driven backwards.
    engine::Ref<BezierPath> PathOut;
    // The hurried route home; without it, the route home.
    engine::Ref<BezierPath> PathSpeedUp;
    engine::Ref<BezierPath> PathFirst;
    // Route length per second.
    float SpeedNormal = 5.0f;
    float SpeedFast = 5.0f;
    // Every collider under the vehicle, inactive ones included, gathered at creation; off while it drives.
    std::vector<engine::Ref<engine::Collider>> Colliders;
    // The entity shown. (It hides the engine's accessor of the same name, reached as engine::Behaviour::Owner.)
    engine::Ref<EntityBase> Owner;
    // At home: it can be tapped and sent.
    bool Available = false;
    // Hurried: the fast speed and the hurried route are used.
    bool IsSpeedUp = false;
    // The running or last route leads away.
    bool IsGoingOut = false;
    Callback<void()> OnReturnEvent;
    // The reactors under the vehicle, inactive ones included, found at creation.
    std::vector<engine::Ref<IVehicleMoveReactor>> Reactors;
    // Maps route progress to the spline parameter; the vehicle's own EaseFunc from creation on.
    PathEase PathEasing;
    Cache PathInCache;
    Cache PathOutCache;
    // The very record of PathInCache when no hurried route is authored.
    Cache PathSpeedUpCache;
    engine::RoutineHandle pathRoutine;

    // The first vehicle made of each class; a later one of a class already here is not entered.
    static inline std::unordered_map<std::type_index, engine::Ref<Vehicle>> Vehicles;

    Vehicle();
    // A copy takes what a template authors; routes, reactors and listeners are its own from its creation.
    Vehicle(const Vehicle& other);

    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override;
    // In the own town, with an owner and at home: selects the owner without moving the camera to it.
    void OnTap() override;

    void PlayFirstAppearance();
    // From home only; the target is not used.
    void Send(engine::Vector3 target);
    void Send();
    // Only when not at home: the drive home (hurried when marked so).
    void Summon();
    // Marks the vehicle hurried and, when not at home, restarts the drive home on the hurried route. The speed is
    // SpeedFast whatever is asked.
    void SpeedUp(float customSpeed);
    // Drives the route, replacing a running one even halfway.
    void Set(Cache data);

    // Turns the vehicle about the vertical axis to face along the route's first stretch, at once or over a
    // while that is short for a small turn.
    engine::Routine RotateTowardPathRoutine(PathData data, bool instant);

    // Spherical, the amount kept to 0..1; the transform form takes the world rotations.
    static engine::Quaternion Interp(engine::Quaternion a, engine::Quaternion b, float amount);
    static engine::Quaternion Interp(const engine::Transform& a, const engine::Transform& b, float amount);

    // Slow to leave, slow to arrive, and a quarter of the way back toward an even pace.
    float EaseFunc(float start, float end, float value) const;

    static void Describe(engine::ClassBuilder<Vehicle>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

    // What the route waits for before it moves; one frame here.
    virtual engine::RoutineHandle StartPathPrepareRoutine(const PathData& data);
    virtual void OnPathBegin(const PathData& data);
    virtual void OnMove(engine::Transform& transform, engine::Vector3 previous, engine::Vector3 current,
                        engine::Quaternion rotation);
    // After a route away: the vehicle comes straight back.
    virtual void OnAway();
    // After a route home.
    virtual void OnReturn();

private:
    engine::Routine PathRoutine(Cache data);
    engine::Routine OneFrame();
    void PathDone();
    void SetColliders(bool enabled);
    void LeaveVehicles();
    // Whether the drive begun as `serial` has been replaced, as a hook or a reactor of its own may do.
    bool Superseded(uint32_t serial) const { return serial != pathSerial_; }

    uint32_t pathSerial_ = 0;
};
