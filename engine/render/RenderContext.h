#pragma once

#include <span>

#include "engine/core/Color32.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/DrawList.h"
#include "engine/render/OrthoProjection.h"

namespace engine {

// What a renderer draws into for one camera: turns world points into the screen's pixels and appends triangles.
// Texture coordinates come in the engine's convention (0..1 from the texture's lower-left corner).
class RenderContext {
public:
    RenderContext(DrawList& list, const OrthoProjection& projection)
        : list_(list),
          projection_(projection),
          toCamera_(Quaternion::Inverse(projection.rotation)),
          viewWidth_(2.0f * projection.size * projection.Aspect()),
          viewHeight_(2.0f * projection.size),
          screenWidth_(static_cast<float>(projection.screenWidth)),
          screenHeight_(static_cast<float>(projection.screenHeight)) {}

    const OrthoProjection& Projection() const { return projection_; }
    DrawList& List() { return list_; }
    // Screen pixels per world unit, the same in every direction for an orthographic camera.
    float PixelsPerUnit() const { return static_cast<float>(projection_.PixelHeight()) / (2.0f * projection_.size); }

    // Pixels from the top-left corner, as the draw list wants them.
    // OrthoProjection::WorldToScreen step for step, with what stays the same for the camera worked out once, so
    // every vertex comes out the same to the last bit.
    Vector2 ToPixels(Vector3 world) const {
        const Vector3 local = toCamera_ * (world - projection_.position);
        const float x = local.x / viewWidth_ + 0.5f;
        const float y = local.y / viewHeight_ + 0.5f;
        const Rect& viewport = projection_.viewport;
        return {(viewport.x + x * viewport.width) * screenWidth_,
                screenHeight_ - (viewport.y + y * viewport.height) * screenHeight_};
    }
    // Appends triangles given in an object's space; colours may be empty (all `tint`) or one per vertex.
    void Triangles(const Texture* texture, BlendMode blend, const Matrix4x4& localToWorld,
                   std::span<const Vector3> vertices, std::span<const Vector2> uvs, std::span<const Color32> colors,
                   Color32 tint, std::span<const int> indices);
    // Appends a quad given by its four corners in pixels (top-left, top-right, bottom-right, bottom-left).
    void QuadPixels(const Texture* texture, BlendMode blend, const Vector2 (&corners)[4], const Vector2 (&uvs)[4],
                    Color32 color);

private:
    DrawList& list_;
    const OrthoProjection& projection_;
    Quaternion toCamera_;
    float viewWidth_;
    float viewHeight_;
    float screenWidth_;
    float screenHeight_;
};

}  // namespace engine
