#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"

// The interface demo's mesh modifier: leans its image sideways, each vertex moved right by its height times the
// shear.
class DemoShear : public engine::BaseMeshEffect {
public:
    float Amount() const { return shear_; }
    void SetAmount(float shear);
    void ModifyMesh(engine::VertexHelper& vh) override;

    static void Describe(engine::ClassBuilder<DemoShear>& c);

private:
    float shear_ = 0.3f;
};
