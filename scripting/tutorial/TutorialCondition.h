#pragma once

#include "scripting/tutorial/TutorialStage.h"

// A stage that waits for something to happen and completes from a handler.
class TutorialCondition : public TutorialStage {
public:
    static void Describe(engine::ClassBuilder<TutorialCondition>& c) { c.Abstract(); }
    int32_t GetCost() override { return 1; }
};
