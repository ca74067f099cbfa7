#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Collider, Behaviour)

Collider::~Collider() {
    Physics::Remove(*this);
}

void Collider::OnEnable() {
    Physics::Add(*this);
}

void Collider::OnDisable() {
    Physics::Remove(*this);
}

}  // namespace engine
