/*
 * Passes one flag to the walker look of each target and completes in the same call. Entities are
 * reached through their views and UI targets through the objects themselves, and both lists are
 * served in one run. Targets that are gone or have no UnitAppearance are passed over silently.
 */
#include "scripting/stages/TutorialActionReverseUnit.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "world/walkers/UnitAppearance.h"

REGISTER_CLASS(TutorialActionReverseUnit, TutorialAction)

void TutorialActionReverseUnit::Describe(engine::ClassBuilder<TutorialActionReverseUnit>& c) {
    c.Constant("Name", "Visual/FaceDirection").Field("IsReversed", &TutorialActionReverseUnit::IsReversed);
}

void TutorialActionReverseUnit::Begin() {
    if (EntityList* entities = Targets()) {
        for (const engine::Ref<EntityBase>& entity : *entities) {
            if (auto* look = entity ? entity->GetViewComponent<UnitAppearance>() : nullptr) look->Reverted(IsReversed);
        }
    }
    if (ObjectList* objects = UITargets()) {
        for (const engine::Ref<engine::Object>& object : *objects) {
            if (auto* look = object ? object->GetComponent<UnitAppearance>() : nullptr) look->Reverted(IsReversed);
        }
    }
    Complete();
}
