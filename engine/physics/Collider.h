#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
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
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isTrigger_ = false;
};

}  // namespace engine
