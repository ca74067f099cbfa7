#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/views/ModeSwitcher.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// A drawn mouse pointer in place of the system's, for builds played with a mouse: it follows the mouse on the
// interface plane and shows its pressed look while the primary button is held.
class CustomCursor : public engine::Behaviour {
public:
    static constexpr int32_t kReleasedMode = 0;
    static constexpr int32_t kPressedMode = 1;

    // The looks: released and pressed.
    engine::Ref<ModeSwitcher> Modes;
    engine::Ref<engine::Object> CursorRoot;
    engine::Transform* trans = nullptr;

    static void Describe(engine::ClassBuilder<CustomCursor>& c);

protected:
    void Awake() override;
    void Update() override;
};
