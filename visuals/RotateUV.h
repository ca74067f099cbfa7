#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"

// Turns an interface image's texture coordinates about the centre of their box by `angle` degrees, each one
// landing on the ellipse through the box's edges: the corners of a plain quad move inwards onto it too.
class RotateUV : public engine::BaseMeshEffect {
public:
    float Angle() const { return angle; }
    void SetAngle(float degrees);

    void ModifyMesh(engine::VertexHelper& vh) override;

    static void Describe(engine::ClassBuilder<RotateUV>& c);

private:
    float angle = 0.0f;
};
