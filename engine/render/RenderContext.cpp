#include "engine/render/RenderContext.h"

namespace engine {

namespace {
Color32 Multiply(Color32 a, Color32 b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255)};
}
}  // namespace

RenderContext::RenderContext(DrawList& list, const OrthoProjection& projection) : list_(list), projection_(projection) {
    // The camera's frame, then its view box onto the viewport's pixels, with y running down the screen.
    const float viewWidth = 2.0f * projection.size * projection.Aspect();
    const float viewHeight = 2.0f * projection.size;
    const float screenWidth = static_cast<float>(projection.screenWidth);
    const float screenHeight = static_cast<float>(projection.screenHeight);
    const Rect& viewport = projection.viewport;
    Matrix4x4 toView = Matrix4x4::Identity();
    toView.m[0][0] = screenWidth * viewport.width / viewWidth;
    toView.m[0][3] = screenWidth * (viewport.x + 0.5f * viewport.width);
    toView.m[1][1] = -screenHeight * viewport.height / viewHeight;
    toView.m[1][3] = screenHeight - screenHeight * (viewport.y + 0.5f * viewport.height);
    toPixels_ = toView * Matrix4x4::Rotate(Quaternion::Inverse(projection.rotation)) *
                Matrix4x4::Translate(-projection.position);
}

void RenderContext::Triangles(const Texture* texture, BlendMode blend, const Matrix4x4& localToWorld,
                              std::span<const Vector3> vertices, std::span<const Vector2> uvs,
                              std::span<const Color32> colors, Color32 tint, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    list_.Begin(texture, blend);
    int base = static_cast<int>(list_.Vertices().size());
    bool perVertexColor = colors.size() == vertices.size();
    // Without a texture the coordinates mean nothing; a mesh whose coordinates run past 1 (a strip repeating its
    // texture) would otherwise have the drawing refuse the whole frame's list.
    bool hasUV = texture && uvs.size() == vertices.size();
    // One map from the object's space straight to pixels: two rows of four per vertex.
    const Matrix4x4 toPixels = toPixels_ * localToWorld;
    const float(&m)[4][4] = toPixels.m;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        DrawVertex v;
        v.x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        v.y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        v.color = perVertexColor ? Multiply(colors[i], tint) : tint;
        if (hasUV) {
            v.u = uvs[i].x;
            v.v = 1.0f - uvs[i].y;
        }
        list_.AddVertex(v);
    }
    int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        list_.AddTriangle(base + a, base + b, base + c);
    }
}

void RenderContext::QuadPixels(const Texture* texture, BlendMode blend, const Vector2 (&corners)[4],
                               const Vector2 (&uvs)[4], Color32 color) {
    list_.Begin(texture, blend);
    int base = static_cast<int>(list_.Vertices().size());
    for (int i = 0; i < 4; ++i)
        list_.AddVertex({corners[i].x, corners[i].y, color, uvs[i].x, 1.0f - uvs[i].y});
    list_.AddQuad(base);
}

}  // namespace engine
