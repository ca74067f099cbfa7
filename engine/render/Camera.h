#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/OrthoProjection.h"

namespace engine {

// An orthographic camera on a scene object: the object's position and rotation (pitch and yaw for the town's tilted
// view) give the view, the size is half the visible height in world units. Enabled cameras draw every frame, lower
// depth first (the world, then the interface), each into its part of the screen. Screen points are pixels from the
// lower-left corner; viewport points run 0..1 over the camera's rectangle; their z is the distance in front.
class Camera : public Behaviour {
public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    float OrthographicSize() const { return size_; }
    void SetOrthographicSize(float size) { size_ = size; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Rect Viewport() const { return viewport_; }
    void SetViewport(Rect rect) { viewport_ = rect; }
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    ClearFlags Clear() const { return clear_; }
    void SetClear(ClearFlags flags) { clear_ = flags; }
    Color Background() const { return background_; }
    void SetBackground(Color color) { background_ = color; }
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip) {
        near_ = nearClip;
        far_ = farClip;
    }
    // Flags the game sets for sorting transparent things and for a depth texture; the flat renderer sorts
    // orthographically always and keeps no depth texture.
    bool OrthographicTransparencySort() const { return orthoSort_; }
    void SetOrthographicTransparencySort(bool on) { orthoSort_ = on; }
    bool DepthTexture() const { return depthTexture_; }
    void SetDepthTexture(bool on) { depthTexture_ = on; }

    OrthoProjection Projection() const;
    float Aspect() const { return Projection().Aspect(); }
    int PixelWidth() const;
    int PixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const { return Projection().WorldToScreen(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return Projection().ScreenToWorld(screen); }
    Vector3 WorldToViewportPoint(Vector3 world) const { return Projection().WorldToViewport(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return Projection().ViewportToWorld(viewport); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const { return Projection().ViewportToScreen(viewport); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const { return Projection().ScreenToViewport(screen); }
    Ray ScreenPointToRay(Vector3 screen) const { return Projection().ScreenPointToRay({screen.x, screen.y}); }
    Ray ViewportPointToRay(Vector3 viewport) const { return Projection().ViewportPointToRay({viewport.x, viewport.y}); }

    // The rotation that faces this camera with its pitch and yaw but none of its roll, for billboards.
    Quaternion FacingRotation() const;

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* Main();
    // The camera drawing right now; none outside the drawing stage.
    static Camera* Current() { return current_; }
    static void SetCurrent(Camera* camera) { current_ = camera; }
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& All();

    static void Describe(ClassBuilder<Camera>& c);

private:
    void OnLiveChanged(bool live) final;

    float size_ = 5.0f;
    float depth_ = 0.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t cullingMask_ = LayerMask::kEverything;
    ClearFlags clear_ = ClearFlags::SolidColor;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    bool orthoSort_ = true;
    bool depthTexture_ = false;
    // Every billboard asks each frame: the answer is kept for the rotation it was worked out from, bit for bit.
    mutable Quaternion facingFrom_;
    mutable Quaternion facing_;
    mutable bool facingKnown_ = false;
    static inline Camera* current_ = nullptr;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<Camera::ClearFlags>, std::string_view name) {
    if (name == "SolidColor") return 0;
    if (name == "DepthOnly") return 1;
    if (name == "Nothing") return 2;
    return std::nullopt;
}

}  // namespace engine
