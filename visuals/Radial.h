#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"

// Replaces an interface image by a strip of quads through authored points: pairs of positions (0..1 over the
// image's box) with their texture coordinates (0..1 over the image's texture box). Pair k is the entries 2k and
// 2k + 1 of both lists; each pair after the first closes a quad with the one before it. The authoring parameters
// describe the arc the points were laid out from and have no effect here.
class Radial : public engine::BaseMeshEffect {
public:
    int Segments = 5;
    int ExtraSizeSegments = 0;
    bool RectangleEdges = false;
    // Degrees.
    float AngleStart = 0.0f;
    // Degrees swept.
    float Angle = 45.0f;
    float Offset = 0.0f;
    bool RotateUV = false;
    float UVPower = 1.0f;
    bool Normalize = false;

    // Texture coordinates of the strip, 0..1 within the image's texture box; at least as many as positions.
    std::vector<engine::Vector2> normalizedUV;
    // Positions of the strip, 0..1 within the image's box; an even number of them.
    std::vector<engine::Vector2> normalizedPos;

    void ModifyMesh(engine::VertexHelper& vh) override;

    // The unit direction at fraction t of the swept arc.
    engine::Vector3 GetOffset(float t) const;
    static engine::Vector2 UVLerp(engine::Vector2 min, engine::Vector2 size, engine::Vector2 normalized) {
        return {min.x + normalized.x * size.x, min.y + normalized.y * size.y};
    }

    static void Describe(engine::ClassBuilder<Radial>& c);

private:
    // How many entries of both lists form whole pairs; a strip that breaks the pairing is reported once.
    size_t UsablePoints();

    bool reportedBrokenStrip_ = false;
};
