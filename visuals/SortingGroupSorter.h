#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/SortingGroup.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

// Orders the sorting groups of its children (decorations, each drawn as one unit) by depth twice a second, and
// makes its own object one group around them while it has any.
class SortingGroupSorter : public engine::Behaviour {
public:
    static constexpr float kInterval = 0.5f;

    // One group per direct child at most: the first on the child or below it, active objects only.
    std::vector<engine::Ref<engine::SortingGroup>> childGroups;
    engine::RoutineHandle sortingRoutine;

    // Lists the children's groups anew and adds or destroys the own object's group to match.
    void Refresh();

    static void Describe(engine::ClassBuilder<SortingGroupSorter>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override;

private:
    engine::Routine SortingRoutine();
};
