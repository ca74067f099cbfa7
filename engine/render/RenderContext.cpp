#include "engine/render/RenderContext.h"

namespace engine {

namespace {
Color32 Multiply(Color32 a, Color32 b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255)};
}
}  // namespace

void RenderContext::Triangles(const Texture* texture, BlendMode blend, const Matrix4x4& localToWorld,
                              std::span<const Vector3> vertices, std::span<const Vector2> uvs,
                              std::span<const Color32> colors, Color32 tint, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    list_.Begin(texture, blend);
    int base = static_cast<int>(list_.Vertices().size());
    bool perVertexColor = colors.size() == vertices.size();
    bool hasUV = uvs.size() == vertices.size();
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector2 p = ToPixels(localToWorld.MultiplyPoint3x4(vertices[i]));
        DrawVertex v;
        v.x = p.x;
        v.y = p.y;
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
