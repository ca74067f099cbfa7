#pragma once

namespace engine {

class Body2D;
class PhysicsWorld2D;

// Pins a body to a fixed point of the world (or of another body) so that it only turns; the motor drives it towards a
// speed with a limited torque, as the roulette's axle does.
class Hinge2D {
public:
    // Pins the body at its own position to the world.
    explicit Hinge2D(Body2D& body);
    // Pins the body at the world point (x, y) to another body.
    Hinge2D(Body2D& body, Body2D& connected, float x, float y);
    ~Hinge2D();
    Hinge2D(const Hinge2D&) = delete;
    Hinge2D& operator=(const Hinge2D&) = delete;

    bool UseMotor() const;
    void SetUseMotor(bool on);
    // Degrees per second.
    float MotorSpeed() const;
    void SetMotorSpeed(float degreesPerSecond);
    float MaxMotorTorque() const;
    void SetMaxMotorTorque(float torque);

    // Gone when one of its bodies was destroyed first.
    bool IsAttached() const { return joint_ != nullptr; }

private:
    friend class PhysicsWorld2D;
    void Attach(Body2D& body, Body2D* connected, float x, float y);

    PhysicsWorld2D* world_ = nullptr;
    void* ground_ = nullptr;  // b2Body of the world anchor, owned when no body is connected
    void* joint_ = nullptr;   // b2RevoluteJoint
    bool useMotor_ = false;
    float motorSpeed_ = 0.0f;
    float maxMotorTorque_ = 10000.0f;
};

}  // namespace engine
