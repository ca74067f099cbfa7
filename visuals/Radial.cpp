/*
 * Rebuilds an image's mesh as a strip of quads. ModifyMesh first measures the boxes that the old
 * vertices span in position and texture, then clears the mesh and lays the authored 0..1 points
 * into those boxes. UsablePoints limits how many of them are used.
 */
#include "visuals/Radial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(Radial, engine::BaseMeshEffect)

using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;

void Radial::Describe(engine::ClassBuilder<Radial>& c) {
    c.Field("Segments", &Radial::Segments)
        .Field("ExtraSizeSegments", &Radial::ExtraSizeSegments)
        .Field("RectangleEdges", &Radial::RectangleEdges)
        .Field("AngleStart", &Radial::AngleStart)
        .Field("Angle", &Radial::Angle)
        .Field("Offset", &Radial::Offset)
        .Field("RotateUV", &Radial::RotateUV)
        .Field("UVPower", &Radial::UVPower)
        .Field("Normalize", &Radial::Normalize)
        .Field("normalizedUV", &Radial::normalizedUV)
        .Field("normalizedPos", &Radial::normalizedPos);
}

// With the default angles, t = 1 gives 45 degrees, about (0.71, 0.71, 0).
Vector3 Radial::GetOffset(float t) const {
    const float a = (AngleStart + Angle * t) * engine::Mathf::kDeg2Rad;
    return {std::cos(a), std::sin(a), 0.0f};
}

size_t Radial::UsablePoints() {
    // Integer division rounds down to whole pairs: 7 positions with 8 texture coordinates give 6
    // usable entries.
    const size_t usable = std::min(normalizedPos.size(), normalizedUV.size()) / 2 * 2;
    // Surplus texture coordinates alone are no error; only positions that go unused are reported.
    // The flag keeps later rebuilds from logging it again.
    if (usable != normalizedPos.size() && !reportedBrokenStrip_) {
        reportedBrokenStrip_ = true;
        engine::Log::Error("Radial strip of '" + Owner().Name() + "' has " + std::to_string(normalizedPos.size()) +
                               " positions and " + std::to_string(normalizedUV.size()) +
                               " texture coordinates; only the whole pairs are drawn",
                           this);
    }
    return usable;
}

void Radial::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.CurrentVertCount() == 0) return;
    // An image with vertices but no triangles has no stream to take the colour from: it stays as it is.
    const std::vector<int>& indices = vh.Indices();
    if (indices.empty()) return;

    // Read before the mesh is cleared; this one vertex colours the whole strip.
    const engine::Color32 color = vh.GetVertex(indices.front()).color;
    // The limits start inverted so that the vertices pull them into place. Texture coordinates are
    // taken to lie within 0..1, while positions can be anywhere and start from the largest floats.
    Vector2 uvMin{1.0f, 1.0f}, uvMax{0.0f, 0.0f};
    constexpr float kFar = std::numeric_limits<float>::max();
    Vector2 posMin{kFar, kFar}, posMax{-kFar, -kFar};
    for (int i : indices) {
        const UIVertex v = vh.GetVertex(i);
        uvMin = Vector2::Min(uvMin, v.uv0);
        uvMax = Vector2::Max(uvMax, v.uv0);
        posMin = Vector2::Min(posMin, {v.position.x, v.position.y});
        posMax = Vector2::Max(posMax, {v.position.x, v.position.y});
    }

    // Everything needed from the old mesh has been read by now. With fewer than two usable pairs
    // no triangle follows and the image shows nothing.
    vh.Clear();
    const Vector2 size = posMax - posMin, uvSize = uvMax - uvMin;
    const size_t points = UsablePoints();
    for (size_t k = 0; k < points; k += 2) {
        for (size_t e = k; e < k + 2; ++e) {
            // In a box from x -50 to 50, a normalized x of 0.25 lands at -25.
            const Vector2 at = posMin + Vector2::Scale(size, normalizedPos[e]);
            vh.AddVert({at.x, at.y, 0.0f}, color, UVLerp(uvMin, uvSize, normalizedUV[e]));
        }
        if (k == 0) continue;
        const int n = vh.CurrentVertCount();
        // With 4 vertices these are (1, 2, 3) and (2, 1, 0): two halves sharing the edge 1-2,
        // wound the same way.
        vh.AddTriangle(n - 3, n - 2, n - 1);
        vh.AddTriangle(n - 2, n - 3, n - 4);
    }
}
