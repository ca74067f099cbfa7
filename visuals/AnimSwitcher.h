#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "visuals/BatchAnimatorBase.h"

// A batch animator for groups that change by animation rather than by popping: every target plays the "off"
// state while the switcher is enabled, and the "on" state at Show.
class AnimSwitcher : public BatchAnimatorBase {
public:
    std::vector<engine::Ref<engine::Animator>> Targets;
    std::string OffAnim;
    std::string OnAnim;

    // Plays at once and starts no routine, so the handle is empty.
    engine::RoutineHandle Show() override;

    static void Describe(engine::ClassBuilder<AnimSwitcher>& c);

protected:
    void OnEnable() override;

private:
    void PlayOnAll(const std::string& state) const;
};
