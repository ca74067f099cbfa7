/*
 * Puts one material on the sprites under the script's target objects and completes at once. The
 * authored file becomes Material in OnAfterDeserialize, which therefore has to run before Begin.
 */
#include "scripting/stages/TutorialActionSwapMaterials.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "scripting/stages/StageTargets.h"

REGISTER_CLASS(TutorialActionSwapMaterials, TutorialAction)

void TutorialActionSwapMaterials::Describe(engine::ClassBuilder<TutorialActionSwapMaterials>& c) {
    c.Constant("Name", "Visual/Swap Material").Field("Material", &TutorialActionSwapMaterials::materialFile_);
}

void TutorialActionSwapMaterials::OnAfterDeserialize() {
    if (materialFile_) Material = engine::RenderAssets::MaterialFrom(*materialFile_);
    // Letting go of the file keeps a second call from replacing a Material set since.
    materialFile_.reset();
}

void TutorialActionSwapMaterials::Begin() {
    for (engine::Object* object : StageTargets::Objects(*this)) {
        for (engine::SpriteRenderer* sprite : object->GetComponentsInChildren<engine::SpriteRenderer>(true))
            sprite->SetSharedMaterial(Material);
    }
    Complete();
}
