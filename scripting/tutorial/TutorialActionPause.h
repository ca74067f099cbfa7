#pragma once

#include "scripting/tutorial/TutorialAction.h"

// Never completes by itself: its branch waits at it until it is resumed or jumped over.
class TutorialActionPause : public TutorialAction {
public:
    static void Describe(engine::ClassBuilder<TutorialActionPause>& c) { c.Constant("Name", "Misc/Pause"); }
};
