/*
 * Runs Action inside Begin, skips an empty one, and completes either way.
 */
#include "scripting/tutorial/TutorialActionExecute.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TutorialActionExecute, TutorialAction)

void TutorialActionExecute::Begin() {
    if (Action) Action();
    Complete();
}
