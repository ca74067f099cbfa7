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
    RenderContext(DrawList& list, const OrthoProjection& projection);

    const OrthoProjection& Projection() const { return projection_; }
    DrawList& List() { return list_; }
    // Screen pixels per world unit, the same in every direction for an orthographic camera.
    float PixelsPerUnit() const { return static_cast<float>(projection_.PixelHeight()) / (2.0f * projection_.size); }

    // Pixels from the top-left corner, as the draw list wants them: OrthoProjection::WorldToScreen turned upside
    // down, as one affine map worked out once per camera. It rounds differently from the step-by-step form in
    // the last bits only, far below a pixel.
    Vector2 ToPixels(Vector3 world) const {
        const float(&m)[4][4] = toPixels_.m;
        return {m[0][0] * world.x + m[0][1] * world.y + m[0][2] * world.z + m[0][3],
                m[1][0] * world.x + m[1][1] * world.y + m[1][2] * world.z + m[1][3]};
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
    Matrix4x4 toPixels_;  // world to pixels; only the first two rows are used
};

}  // namespace engine
