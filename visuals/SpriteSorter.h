#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

// Draws the sprites of a composite object (a building of several pictures) back to front along the camera's line
// of sight: at the end of every frame each sprite's order is its depth key against the sorter's own position.
class SpriteSorter : public engine::Behaviour {
public:
    // The sprite renderers of the object and all below it, inactive ones included.
    std::vector<engine::Ref<engine::SpriteRenderer>> Renderers;
    engine::RoutineHandle sortingRoutine;

    // The authoring reset: the renderers numbered from 0, farthest first, as the main camera sees them from its
    // own position. The game never calls it.
    void Reset();

    static void Describe(engine::ClassBuilder<SpriteSorter>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override;

private:
    void Collect();
    engine::Routine SortingRoutine();
};
