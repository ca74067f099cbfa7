#pragma once

#include "scripting/tutorial/TutorialAction.h"

// Takes the lines of the dialog stages off the screen: this tutorial's bubbles and the tutorial window.
class TutorialStageDialogClose : public TutorialAction {
public:
    // Leaves a window shown in this very frame open.
    bool Weak = false;
    // Closes the bubbles of every tutorial, and the window even when just shown.
    bool Forced = false;

    static void Describe(engine::ClassBuilder<TutorialStageDialogClose>& c) {
        c.Field("Weak", &TutorialStageDialogClose::Weak).Field("Forced", &TutorialStageDialogClose::Forced);
        c.Constant("Name", "Windows/DialogClose");
    }

protected:
    void Begin() override;
};
