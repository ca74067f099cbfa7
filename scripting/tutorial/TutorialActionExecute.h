#pragma once

#include <functional>

#include "scripting/tutorial/TutorialAction.h"

// Runs a callback that code adding the stage at run time hands it, then completes. It keeps the base's empty
// Name: it is never authored.
class TutorialActionExecute : public TutorialAction {
public:
    std::function<void()> Action;

    static void Describe(engine::ClassBuilder<TutorialActionExecute>&) {}

protected:
    void Begin() override;
};
