/*
 * Keeps one float and copies it, truncated, onto a renderer and a sorting group at a fixed
 * interval. Awake finds both on the same object and seeds the float from them; OnEnable starts one
 * polling routine per component found. The routines read the float anew at each pass, so an
 * animated change shows at the next write.
 */
#include "visuals/AnimatableSortingOrder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "visuals/DepthKey.h"

REGISTER_CLASS(AnimatableSortingOrder, engine::Behaviour)

void AnimatableSortingOrder::Describe(engine::ClassBuilder<AnimatableSortingOrder>& c) {
    c.Field("sortingLayer", &AnimatableSortingOrder::sortingLayer).Operation("Reset", &AnimatableSortingOrder::Reset);
}

const engine::Wait& AnimatableSortingOrder::Waiter() {
    static const engine::Wait waiter = engine::Wait::Seconds(kInterval);
    return waiter;
}

int AnimatableSortingOrder::Order() const {
    return DepthKey::Truncate(sortingLayer);
}

void AnimatableSortingOrder::Awake() {
    sr = GetComponent<engine::Renderer>();
    sg = GetComponent<engine::SortingGroup>();
    if (sr) sortingLayer = static_cast<float>(sr->SortingOrder());
    // Runs second so that the group wins when both exist: a renderer at 3 and a group at 7 start
    // the number at 7.
    if (sg) sortingLayer = static_cast<float>(sg->SortingOrder());
}

void AnimatableSortingOrder::OnEnable() {
    // Routines left from an earlier enable would otherwise run beside the new ones.
    StopAllRoutines();
    if (sr) StartRoutine(Apply(sr));
    if (sg) StartRoutine(Apply(sg));
}

template <class Ordered>
engine::Routine AnimatableSortingOrder::Apply(engine::Ref<Ordered> target) {
    // One destroyed under it ends only its own routine.
    while (Ordered* ordered = target.Get()) {
        ordered->SetSortingOrder(Order());
        co_await Waiter();
    }
}

void AnimatableSortingOrder::Reset() {
    std::vector<engine::SpriteRenderer*> renderers;
    Owner().GetComponentsInChildren(renderers);
    if (renderers.empty()) {
        sortingLayer = 0.0f;
        return;
    }
    // Also the ceiling of the result: orders 5, -2 and 7 give -2, while a lone 12000 gives 10000.
    int smallest = 10000;
    for (const engine::SpriteRenderer* renderer : renderers)
        smallest = std::min(smallest, renderer->SortingOrder());
    sortingLayer = static_cast<float>(smallest);
}
