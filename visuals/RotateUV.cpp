/*
 * Finds the box around the mesh's texture coordinates in one pass, then in a second moves each
 * coordinate to its turned angle on the ellipse inscribed in that box.
 */
#include "visuals/RotateUV.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(RotateUV, engine::BaseMeshEffect)

using engine::Vector2;

void RotateUV::Describe(engine::ClassBuilder<RotateUV>& c) {
    c.Field("angle", &RotateUV::angle);
}

void RotateUV::SetAngle(float degrees) {
    angle = degrees;
    RequestRebuild();
}

void RotateUV::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.CurrentVertCount() == 0) return;
    Vector2 min{1.0f, 1.0f}, max{0.0f, 0.0f};
    for (int i : vh.Indices()) {
        const Vector2 uv = vh.GetVertex(i).uv0;
        min = Vector2::Min(min, uv);
        max = Vector2::Max(max, uv);
    }
    const Vector2 c = (max + min) / 2.0f;
    const Vector2 h = max - c;
    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        engine::UIVertex v = vh.GetVertex(i);
        // SignedAngle answers 0 for the centre itself, which then lands on the ellipse's rightmost point.
        const float a = (Vector2::SignedAngle({1.0f, 0.0f}, v.uv0 - c) + angle) * engine::Mathf::kDeg2Rad;
        // For a full quad c and h are both (0.5, 0.5): with angle 0 the corner (1, 1), at 45
        // degrees, lands on about (0.85, 0.85).
        v.uv0 = {c.x + h.x * std::cos(a), c.y + h.y * std::sin(a)};
        vh.SetUIVertex(v, i);
    }
}
