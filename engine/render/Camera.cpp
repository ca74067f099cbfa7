/*
 * Keeps the list of live cameras and builds the projection behind the screen and world
 * conversions. OnLiveChanged enters and removes a camera, and Main and All read that same list.
 * Projection is assembled afresh on each call from the transform, the camera's fields and the
 * screen size, so nothing needs refreshing when one of them changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Camera, Behaviour)

namespace {
std::vector<Camera*>& EnabledCameras() {
    // Never destroyed: a scene torn down at exit (after the statics are gone) still takes its components out.
    static std::vector<Camera*>& cameras = *new std::vector<Camera*>();
    return cameras;
}
}  // namespace

Camera::~Camera() {
    // Repeats the removal in OnLiveChanged, so neither the list nor current_ keeps a dangling
    // pointer; erasing an absent camera does nothing.
    std::erase(EnabledCameras(), this);
    if (current_ == this) current_ = nullptr;
}

void Camera::Describe(ClassBuilder<Camera>& c) {
    c.Field("orthographicSize", &Camera::size_)
        .Field("depth", &Camera::depth_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("rect", &Camera::viewport_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("clearFlags", &Camera::clear_)
        .Field("backgroundColor", &Camera::background_);
}

OrthoProjection Camera::Projection() const {
    OrthoProjection p;
    const Transform& t = GetTransform();
    p.position = t.Position();
    p.rotation = t.Rotation();
    p.size = size_;
    p.nearClip = near_;
    p.farClip = far_;
    p.viewport = viewport_;
    p.screenWidth = Screen::Width();
    p.screenHeight = Screen::Height();
    return p;
}

int Camera::PixelWidth() const {
    // Rounds to the nearest pixel: a viewport width of 0.5 on a screen 1001 wide gives 500.5,
    // hence 501.
    return static_cast<int>(std::lround(viewport_.width * static_cast<float>(Screen::Width())));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(viewport_.height * static_cast<float>(Screen::Height())));
}

Quaternion Camera::FacingRotation() const {
    const Quaternion rotation = GetTransform().Rotation();
    // By the bits, not by ==: a rotation of -0 and one of +0 are equal yet may face another way.
    if (!facingKnown_ || std::memcmp(&rotation, &facingFrom_, sizeof rotation) != 0) {
        Vector3 e = rotation.EulerAngles();
        facing_ = Quaternion::Euler(e.x, e.y, 0.0f);
        // The answer depends on the rotation alone, so a copied camera can go on using the copied
        // cache.
        facingFrom_ = rotation;
        facingKnown_ = true;
    }
    return facing_;
}

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras()) {
        if (c->Owner().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::All() {
    // This is the live list itself, so enabling or destroying cameras while looping over it can
    // invalidate the loop.
    return EnabledCameras();
}

void Camera::OnLiveChanged(bool live) {
    auto& list = EnabledCameras();
    if (live) {
        // A camera already listed keeps its earlier place and is not entered twice.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
        return;
    }
    std::erase(list, this);
    if (current_ == this) current_ = nullptr;
}

}  // namespace engine
