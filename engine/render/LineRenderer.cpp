/*
 * Turns a list of points into a coloured, textured strip of triangles. Emit brings the points to
 * world space and works out a width and colour for each, then hands these arrays to the static
 * EmitStrip. That projects the points to pixels and writes two vertices per point and two
 * triangles per segment into the context's draw list.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_CLASS(LineRenderer, Renderer)

void LineRenderer::Describe(ClassBuilder<LineRenderer>& c) {
    c.Field("positions", &LineRenderer::positions_)
        .Field("useWorldSpace", &LineRenderer::worldSpace_)
        .Field("startWidth", &LineRenderer::startWidth_)
        .Field("endWidth", &LineRenderer::endWidth_)
        .Field("startColor", &LineRenderer::startColor_)
        .Field("endColor", &LineRenderer::endColor_);
}

void LineRenderer::Emit(RenderContext& context) {
    size_t n = positions_.size();
    // A single point has no segment, and n - 1 below would divide by zero.
    if (n < 2) return;
    world_.resize(n);
    widths_.resize(n);
    colors_.resize(n);
    const Transform& t = GetTransform();
    for (size_t i = 0; i < n; ++i) {
        // Runs by index, not by distance: five points give 0, 0.25, 0.5, 0.75 and 1, however
        // unevenly they are spaced.
        float k = static_cast<float>(i) / static_cast<float>(n - 1);
        world_[i] = worldSpace_ ? positions_[i] : t.TransformPoint(positions_[i]);
        widths_[i] = startWidth_ + (endWidth_ - startWidth_) * k;
        colors_[i] = Color::LerpUnclamped(startColor_, endColor_, k);
    }
    EmitStrip(context, world_, widths_, colors_, material_.get());
}

// Widths and colours are read at each point's index, so both must be at least as long as points.
void LineRenderer::EmitStrip(RenderContext& context, const std::vector<Vector3>& points,
                             const std::vector<float>& widths, const std::vector<Color>& colors,
                             const Material* material) {
    size_t n = points.size();
    if (n < 2) return;
    const Texture* texture = material && material->MainTexture() ? material->MainTexture().get() : nullptr;
    Color tint = material ? material->GetColor() : Color::White();
    DrawList& list = context.List();
    list.Begin(texture, material ? material->Blend() : BlendMode::Normal);
    float ppu = context.PixelsPerUnit();
    // Triangle indices count from here, past vertices already in the list.
    int first = static_cast<int>(list.Vertices().size());
    // Widths are applied across the strip on screen, so it faces the camera whatever its tilt.
    for (size_t i = 0; i < n; ++i) {
        Vector2 p = context.ToPixels(points[i]);
        // Inner points take their direction from both neighbours; an end point stands in for its
        // absent neighbour, so its one segment decides.
        Vector2 prev = context.ToPixels(points[i == 0 ? 0 : i - 1]);
        Vector2 next = context.ToPixels(points[i + 1 < n ? i + 1 : n - 1]);
        Vector2 dir = (next - prev).Normalized();
        Vector2 across(-dir.y, dir.x);
        float half = widths[i] * ppu * 0.5f;
        Color32 c(colors[i] * tint);
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        Vector2 a = p + across * half, b = p - across * half;
        list.AddVertex({a.x, a.y, c, u, 0.0f});
        list.AddVertex({b.x, b.y, c, u, 1.0f});
    }
    // Point i owns vertices 2i and 2i + 1 after first. With first 0, segment 1 gives triangles 2,
    // 3, 5 and 2, 5, 4.
    for (size_t i = 0; i + 1 < n; ++i) {
        int v = first + static_cast<int>(i) * 2;
        list.AddTriangle(v, v + 1, v + 3);
        list.AddTriangle(v, v + 3, v + 2);
    }
}

}  // namespace engine
