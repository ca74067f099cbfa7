#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

// Mirrors the targets' walker looks, or turns mirrored ones back, and completes. The look stays so afterwards.
class TutorialActionReverseUnit : public TutorialAction {
public:
    bool IsReversed = true;

    static void Describe(engine::ClassBuilder<TutorialActionReverseUnit>& c);

protected:
    void Begin() override;
};
