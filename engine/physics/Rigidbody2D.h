#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Body2D.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// A 2D rigid body on a scene object: the physics moves the object in its x-y plane and turns it about z. Angles
// are degrees, angular velocities degrees per second. Moving the object by hand is taken in before the next step.
class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    // A copy takes the settings; its body is made when it wakes.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    Body2D::Kind BodyType() const { return kind_; }
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float Rotation() const;
    void SetRotation(float degrees);
    // Turns to the angle at the next physics step.
    void MoveRotation(float degrees);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float Mass() const { return mass_; }
    float Inertia() const { return inertia_; }
    void SetMassAndInertia(float mass, float inertia);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    // The physics body, made on first use.
    Body2D& Body();

    // Used by the physics stage around each step.
    void ReadFromTransform();
    void WriteToTransform();

    static void Describe(ClassBuilder<Rigidbody2D>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Body2D::Kind kind_ = Body2D::Kind::Dynamic;
    float mass_ = 1.0f;
    float inertia_ = 1.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    std::unique_ptr<Body2D> body_;
    Vector3 writtenPosition_;
    float writtenRotation_ = 0.0f;
};

}  // namespace engine
