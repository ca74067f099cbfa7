/*
 * Copies the place and size of an interface rectangle to a particle system. UpdateRealtime picks
 * which of two triggers calls Resize, the enabling of the component or the mesh rebuild, and the
 * other then does nothing.
 */
#include "visuals/ParticleResizer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransform.h"

REGISTER_CLASS(ParticleResizer, engine::BaseMeshEffect)

void ParticleResizer::Describe(engine::ClassBuilder<ParticleResizer>& c) {
    c.Field("TargetTransform", &ParticleResizer::TargetTransform)
        .Field("SourceSystem", &ParticleResizer::SourceSystem)
        .Field("ScaleFactor", &ParticleResizer::ScaleFactor)
        .Field("UpdateRealtime", &ParticleResizer::UpdateRealtime);
}

void ParticleResizer::OnEnable() {
    engine::BaseMeshEffect::OnEnable();
    if (!UpdateRealtime) Resize();
}

void ParticleResizer::ModifyMesh(engine::VertexHelper& /*vh*/) {
    if (UpdateRealtime) Resize();
}

void ParticleResizer::Resize() {
    engine::RectTransform* target = TargetTransform.Get();
    engine::ParticleSystem* system = SourceSystem.Get();
    if (!target || !system) return;
    system->GetTransform().SetPosition(target->GetTransform().Position());
    const engine::Rect& rect = target->GetRect();
    // At the default factor a rectangle of 130 by 65 gives a shape of 2 by 1, flat in depth. The
    // factor divides, so it must not be 0.
    system->SetShapeScale({rect.width / ScaleFactor, rect.height / ScaleFactor, 0.0f});
}
