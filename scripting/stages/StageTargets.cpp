/*
 * Collects the objects a stage acts on, from its entity and interface targets, into one list, and
 * finds a usable animator on a given object.
 */
#include "scripting/stages/StageTargets.h"

#include "engine/anim/Animator.h"
#include "entities/EntityBase.h"
#include "scripting/tutorial/TutorialStage.h"

std::vector<engine::Object*> StageTargets::Objects(TutorialStage& stage) {
    // A separate list: a caller may loop over it while its actions change the stage's own lists.
    std::vector<engine::Object*> objects;
    if (TutorialStage::EntityList* entities = stage.Targets()) {
        for (const engine::Ref<EntityBase>& entity : *entities) {
            if (engine::Object* view = entity ? entity->ViewGameObject() : nullptr) objects.push_back(view);
        }
    }
    if (TutorialStage::ObjectList* interfaces = stage.UITargets()) {
        for (const engine::Ref<engine::Object>& object : *interfaces) {
            if (object) objects.push_back(object.Get());
        }
    }
    return objects;
}

engine::Animator* StageTargets::FirstActiveAnimator(const engine::Object& object) {
    for (engine::Animator* animator : object.GetComponentsInChildren<engine::Animator>(false)) {
        // An animator on an active object may itself be disabled.
        if (animator->IsActiveAndEnabled()) return animator;
    }
    return nullptr;
}
