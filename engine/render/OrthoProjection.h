#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Ray.h"

namespace engine {

// What an orthographic camera sees, as plain numbers: the camera's pose, its half-height in world units and where
// on the screen it draws. Screen points are pixels from the lower-left corner; viewport points run from 0 to 1 over
// the camera's own rectangle; the z of either is the distance in front of the camera along its forward axis.
struct OrthoProjection {
    Vector3 position;
    Quaternion rotation;
    float size = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    int screenWidth = 720;
    int screenHeight = 1280;

    float PixelWidth() const { return viewport.width * static_cast<float>(screenWidth); }
    float PixelHeight() const { return viewport.height * static_cast<float>(screenHeight); }
    float Aspect() const {
        float h = PixelHeight();
        return h > 0.0f ? PixelWidth() / h : 1.0f;
    }
    Vector3 Forward() const { return rotation * Vector3::Forward(); }

    Vector3 WorldToViewport(Vector3 world) const {
        Vector3 local = Quaternion::Inverse(rotation) * (world - position);
        return {local.x / (2.0f * size * Aspect()) + 0.5f, local.y / (2.0f * size) + 0.5f, local.z};
    }
    Vector3 ViewportToWorld(Vector3 point) const {
        Vector3 local((point.x - 0.5f) * 2.0f * size * Aspect(), (point.y - 0.5f) * 2.0f * size, point.z);
        return position + rotation * local;
    }
    Vector3 ViewportToScreen(Vector3 point) const {
        return {(viewport.x + point.x * viewport.width) * static_cast<float>(screenWidth),
                (viewport.y + point.y * viewport.height) * static_cast<float>(screenHeight), point.z};
    }
    Vector3 ScreenToViewport(Vector3 point) const {
        float w = PixelWidth(), h = PixelHeight();
        return {w > 0.0f ? (point.x - viewport.x * static_cast<float>(screenWidth)) / w : 0.0f,
                h > 0.0f ? (point.y - viewport.y * static_cast<float>(screenHeight)) / h : 0.0f, point.z};
    }
    Vector3 WorldToScreen(Vector3 world) const { return ViewportToScreen(WorldToViewport(world)); }
    Vector3 ScreenToWorld(Vector3 point) const { return ViewportToWorld(ScreenToViewport(point)); }

    // The ray through a point starts on the near plane and runs along the camera's forward axis.
    Ray ViewportPointToRay(Vector2 point) const {
        return Ray(ViewportToWorld(Vector3(point.x, point.y, nearClip)), Forward());
    }
    Ray ScreenPointToRay(Vector2 point) const {
        Vector3 v = ScreenToViewport(Vector3(point.x, point.y, 0.0f));
        return ViewportPointToRay({v.x, v.y});
    }
};

}  // namespace engine
