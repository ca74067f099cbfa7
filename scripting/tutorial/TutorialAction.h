#pragma once

#include "scripting/tutorial/TutorialStage.h"

// A stage that does something and, as a rule, completes inside its Begin.
class TutorialAction : public TutorialStage {
public:
    static void Describe(engine::ClassBuilder<TutorialAction>& c) { c.Abstract(); }
    int32_t GetCost() override { return 0; }
};
