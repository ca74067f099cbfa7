#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/TypeSerialized.h"
#include "scripting/tutorial/TutorialAction.h"

// Opens a window by its class, for the script's first target entity when asked to, and completes.
class TutorialActionUIOpen : public TutorialAction {
public:
    TypeSerialized Target;
    bool OpenForTarget = false;

    // Whether the window opened; a class that names no registered window is an error line.
    bool OpenWindow();

    static void Describe(engine::ClassBuilder<TutorialActionUIOpen>& c);

protected:
    void Begin() override;
};
