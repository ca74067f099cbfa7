#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// A 3D body. The town only uses kinematic bodies without gravity to carry trigger colliders, so this one holds its
// settings and simulates nothing.
class Rigidbody : public Behaviour {
public:
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool on) { isKinematic_ = on; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }

    static void Describe(ClassBuilder<Rigidbody>& c) {
        c.Field("isKinematic", &Rigidbody::isKinematic_).Field("useGravity", &Rigidbody::useGravity_);
    }

private:
    bool isKinematic_ = true;
    bool useGravity_ = false;
};

}  // namespace engine
