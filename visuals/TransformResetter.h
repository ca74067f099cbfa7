#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Transform;
}  // namespace engine

// Puts its object's local position, rotation or scale back to what they were at creation each time it is
// enabled, undoing what an animation left behind when its object was hidden halfway.
class TransformResetter : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<TransformResetter>& c);

    bool ResetPosition = false;
    bool ResetRotation = false;
    bool ResetScale = false;
    engine::Transform* trans = nullptr;
    engine::Vector3 startPosition;
    engine::Vector3 startScale;
    engine::Quaternion startRotation;

protected:
    void Awake() override;
    void OnEnable() override;
};
