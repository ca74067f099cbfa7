#pragma once

#include "scripting/tutorial/TutorialAction.h"

// Covers the screen with the loading cloud, which goes away by its own animation.
class TutorialStageShowCloud : public TutorialAction {
public:
    static void Describe(engine::ClassBuilder<TutorialStageShowCloud>& c) { c.Constant("Name", "Windows/ShowCloud"); }

protected:
    void Begin() override;
};
