#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/Hinge2D.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// The axle of a 2D body: pins the Rigidbody2D of the same object where it stands and optionally drives it with a
// motor (speed in degrees per second, torque limit, on or off).
class HingeJoint2D : public Behaviour {
public:
    HingeJoint2D() = default;
    HingeJoint2D(const HingeJoint2D& other);
    ~HingeJoint2D() override;

    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    float MotorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    float MaxMotorTorque() const { return maxMotorTorque_; }
    void SetMaxMotorTorque(float torque);

    static void Describe(ClassBuilder<HingeJoint2D>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();

    bool useMotor_ = false;
    float motorSpeed_ = 0.0f;
    float maxMotorTorque_ = 10000.0f;
    std::unique_ptr<Hinge2D> hinge_;
};

}  // namespace engine
