#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"

namespace engine {
class ParticleSystem;
class RectTransform;
}  // namespace engine

// Keeps a particle system's emission shape the size of an interface rectangle: sits beside a graphic and follows
// its rebuilds, so the sparkles of a panel fill it whatever size the layout gave it.
class ParticleResizer : public engine::BaseMeshEffect {
public:
    // Moves the system onto the rectangle and sizes its shape from it; nothing without either.
    void Resize();
    // Resizes when UpdateRealtime; the vertices stay as they are.
    void ModifyMesh(engine::VertexHelper& vh) override;

    static void Describe(engine::ClassBuilder<ParticleResizer>& c);

    engine::Ref<engine::RectTransform> TargetTransform;
    engine::Ref<engine::ParticleSystem> SourceSystem;
    // Interface units per shape unit.
    float ScaleFactor = 65.0f;
    // Resize at every rebuild of the graphic, or else once per enable.
    bool UpdateRealtime = true;

protected:
    void OnEnable() override;
};
