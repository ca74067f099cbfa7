/*
 * Registers the component that pairs a stage with the object whose transform a branch uses as its
 * node, and describes its four fields under their member names.
 */
#include "scripting/tutorial/TutorialStageView.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "scripting/tutorial/TutorialStage.h"

REGISTER_CLASS(TutorialStageView, engine::Behaviour)

void TutorialStageView::Describe(engine::ClassBuilder<TutorialStageView>& c) {
    c.Field("IsDestroyed", &TutorialStageView::IsDestroyed)
        .Field("Target", &TutorialStageView::Target)
        .Field("Transform", &TutorialStageView::Transform)
        .Field("SiblingIndex", &TutorialStageView::SiblingIndex);
}
