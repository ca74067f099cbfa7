#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// A shape on a scene object that rays can hit. Triggers are hit as well: picking uses trigger boxes.
class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {}
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

    // The nearest hit of the ray within maxDistance: its distance along the ray and the world point.
    virtual bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const = 0;
    // The collider's box in world space.
    virtual Bounds WorldBounds() const = 0;

    static void Describe(ClassBuilder<Collider>& c) { c.Field("isTrigger", &Collider::isTrigger_); }

protected:
    // Whether the ray may reach the box `local` (in the object's space) within maxDistance: a test of the world
    // box around it, cheap enough to spare the exact test for nearly every collider a pick passes by. Never
    // answers no for a box the ray meets.
    static bool MayHit(const Ray& ray, float maxDistance, const Matrix4x4& localToWorld, const Bounds& local);
    // Whether the half-line from the origin along the direction meets the axis-aligned box from lo to hi, and the
    // multiple of the direction where it enters (0 when it starts inside).
    static bool RayThroughBox(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi, float& enter);
    // Turns a hit found in the object's space into the world hit the ray reports, refusing one beyond
    // maxDistance: the distance is measured along the world ray, so scale on the object does not skew it.
    bool AcceptLocalHit(const Ray& ray, Vector3 localPoint, float maxDistance, float& distance, Vector3& point) const;

private:
    friend class Physics;
    void OnLiveChanged(bool live) final;

    bool isTrigger_ = false;
    int registryIndex_ = -1;  // place among the live colliders, -1 when not live
};

}  // namespace engine
