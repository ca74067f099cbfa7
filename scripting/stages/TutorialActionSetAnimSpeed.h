#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

// Sets the playback speed of every target's animator and completes; the speed stays after the stage.
class TutorialActionSetAnimSpeed : public TutorialAction {
public:
    float Speed = 1.0f;

    static void Describe(engine::ClassBuilder<TutorialActionSetAnimSpeed>& c);
    std::string Autoname() override;

protected:
    void Begin() override;
};
