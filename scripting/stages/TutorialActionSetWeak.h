#pragma once

#include "scripting/tutorial/TutorialAction.h"

// Sets whether the running tutorial is weak: a weak one lets the game save and gives its play back.
class TutorialActionSetWeak : public TutorialAction {
public:
    bool IsWeak = true;

    static void Describe(engine::ClassBuilder<TutorialActionSetWeak>& c) {
        c.Field("IsWeak", &TutorialActionSetWeak::IsWeak);
        c.Constant("Name", "Misc/SetWeak");
    }

protected:
    void Begin() override;
};
