#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

// Starts the firework show (not in the first seconds after the scene loaded) and completes.
class TutorialActionPlayFireworks : public TutorialAction {
public:
    static void Describe(engine::ClassBuilder<TutorialActionPlayFireworks>& c);

protected:
    void Begin() override;
};
