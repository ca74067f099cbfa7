#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Object;
}  // namespace engine

// A rope from its object to a target: the object is drawn one unit long along its local z axis, so turning that
// axis to the target and stretching it by the distance makes it reach.
class RopeDrawer : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Target;

    static void Describe(engine::ClassBuilder<RopeDrawer>& c);

protected:
    void Update() override;
};
