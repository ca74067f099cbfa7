#include "scripting/tutorial/TutorialStageDialogClose.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/markers/BubbleDialog.h"
#include "scripting/tutorial/UITutorialInterface.h"

REGISTER_CLASS(TutorialStageDialogClose, TutorialAction)

void TutorialStageDialogClose::Begin() {
    // Without a root only a forced close has bubbles to close: none would mean every tutorial's.
    if (Forced) {
        BubbleDialog::Hide(nullptr);
    } else if (ITutorialStageController* root = Root()) {
        BubbleDialog::Hide(root);
    }
    UITutorialInterface::Hide(Weak && !Forced);
    Complete();
}
