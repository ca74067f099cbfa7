/*
 * Applies two camera settings once on waking, then removes this behaviour but not its object;
 * without a camera it is simply removed.
 */
#include "world/input/FakeOrthoCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"

REGISTER_CLASS(FakeOrthoCamera, engine::Behaviour)

void FakeOrthoCamera::Awake() {
    if (auto* camera = GetComponent<engine::Camera>()) {
        camera->SetOrthographicTransparencySort(true);
        camera->SetDepthTexture(false);
    }
    Owner().GetRuntime().DestroyLater(*this);
}
