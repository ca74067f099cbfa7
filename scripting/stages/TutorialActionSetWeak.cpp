/*
 * Passes the authored flag to the stage's owner.
 */
#include "scripting/stages/TutorialActionSetWeak.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TutorialActionSetWeak, TutorialAction)

void TutorialActionSetWeak::Begin() {
    if (ITutorialStageController* owner = GetOwner()) owner->SetIsWeak(IsWeak);
    // Reached even when there is no owner.
    Complete();
}
