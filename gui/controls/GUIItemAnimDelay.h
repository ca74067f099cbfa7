#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "gui/controls/GUIItem.h"

// Staggers the appear animations of a list's items by their index: each time it is enabled the animators stand
// still for a frame and the item's delay, then play.
class GUIItemAnimDelay : public engine::Behaviour {
public:
    // The item above (authored as "Owner").
    engine::Ref<GUIItem> OwnerItem;
    std::vector<engine::Ref<engine::Animator>> Animators;

    // Grows to 0.36 s at index 6 and falls after; beyond 12 it is negative, which means no wait.
    static float GetDelayForIndex(int index);

    static void Describe(engine::ClassBuilder<GUIItemAnimDelay>& c);

protected:
    void OnEnable() override;

private:
    void SetSpeed(float speed) const;
    engine::Routine Appear();

    engine::RoutineHandle appear;
};
