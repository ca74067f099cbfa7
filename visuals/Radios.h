#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"

// Bends an interface image along a sine: each vertex moves up by sin(addX + 2 × (m − x) / m) × radios, m being the
// image's largest x, so the right edge moves by sin(addX) × radios and the bend grows towards the left.
class Radios : public engine::BaseMeshEffect {
public:
    // Amplitude in interface units.
    float radios = 15.0f;
    // Phase in radians.
    float addX = -0.4f;

    void ModifyMesh(engine::VertexHelper& vh) override;

    static void Describe(engine::ClassBuilder<Radios>& c);
};
