/*
 * Hides the system pointer and moves its own object to the mouse position each frame. Awake has to
 * run before Update, because it stores the transform that Update moves.
 */
#include "visuals/CustomCursor.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "gui/GUIManager.h"

REGISTER_CLASS(CustomCursor, engine::Behaviour)

void CustomCursor::Describe(engine::ClassBuilder<CustomCursor>& c) {
    c.Field("Modes", &CustomCursor::Modes).Field("CursorRoot", &CustomCursor::CursorRoot);
}

void CustomCursor::Awake() {
    trans = &GetTransform();
    engine::Input::SetCursorVisible(false);
}

void CustomCursor::Update() {
    // Done before the camera test, so the pressed look still changes while there is no interface
    // camera.
    if (Modes) Modes->Mode(engine::Input::GetMouseButton(0) ? kPressedMode : kReleasedMode);
    const engine::Camera* camera = GUIManager::Camera();
    if (!camera) return;
    engine::Vector3 screen = engine::Input::MousePosition();
    screen.z = 0.0f;
    trans->SetPosition(camera->ScreenToWorldPoint(screen));
}
