/*
 * Shows the loading screen and completes at once, without waiting for it.
 */
#include "scripting/tutorial/TutorialStageShowCloud.h"

#include "engine/reflect/ClassRegistry.h"
#include "screens/loading/UILoading.h"

REGISTER_CLASS(TutorialStageShowCloud, TutorialAction)

void TutorialStageShowCloud::Begin() {
    UILoading::Show();
    Complete();
}
