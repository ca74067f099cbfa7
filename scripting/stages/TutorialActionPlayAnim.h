/*
 * Holds the authored settings of a stage that acts on animators: one name, a mode that says how
 * the name is read, and a value for each of the two modes that need one.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"
#include "scripting/tutorial/TutorialAction.h"

namespace engine {
class Object;
}

// Plays an animation state on every target's animator, or sets one of its parameters, and completes.
class TutorialActionPlayAnim : public TutorialAction {
public:
    enum class Mode : int32_t { Animation = 0, Trigger = 1, Bool = 2, Float = 3 };

    // A state's name in Animation mode, a parameter's name in the other three.
    std::string AnimationName = "idle";
    Mode UsageMode = Mode::Animation;
    // Read in Bool mode only.
    bool IsEnabled = true;
    // Read in Float mode only.
    float Value = 0.0f;

    static void Describe(engine::ClassBuilder<TutorialActionPlayAnim>& c);
    std::string Autoname() override { return "PlayAnim: " + AnimationName; }

protected:
    void Begin() override;

private:
    void PlayOn(engine::Object& object, int32_t hash);
};

ENUM_NAMES(TutorialActionPlayAnim::Mode, Animation, Trigger, Bool, Float)
