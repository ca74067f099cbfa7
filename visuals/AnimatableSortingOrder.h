#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"

// Copies an animated number onto the sorting order of the renderer and the sorting group of its own object, so
// that an animation can move a part in front of or behind the others.
class AnimatableSortingOrder : public engine::Behaviour {
public:
    static constexpr float kInterval = 0.08f;

    // The order to apply; a float so that animation curves can drive it. Taken from the renderer's order, then
    // the group's, when the behaviour wakes.
    float sortingLayer = 0.0f;

    engine::Renderer* Sr() const { return sr.Get(); }
    engine::SortingGroup* Sg() const { return sg.Get(); }

    // The authoring reset: the smallest order among the active sprite renderers of the object and below it, at
    // most 10000, or 0 when there are none. The game never calls it.
    void Reset();

    static void Describe(engine::ClassBuilder<AnimatableSortingOrder>& c);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Writes the order to the renderer or the group until it is gone.
    template <class Ordered>
    engine::Routine Apply(engine::Ref<Ordered> target);
    // The order written: sortingLayer truncated toward zero.
    int Order() const;
    // One wait serves every instance.
    static const engine::Wait& Waiter();

    engine::Ref<engine::Renderer> sr;
    engine::Ref<engine::SortingGroup> sg;
};
