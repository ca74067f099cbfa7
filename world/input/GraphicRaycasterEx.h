#pragma once

#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/Callback.h"

// The interface raycaster through which input restrictions reach the interface: the handlers of OnRaycast may
// take hits out of the list. A pointer whose hits were all taken out still counts as over the interface, so the
// map does not take the press either, while no interface element receives it.
class GraphicRaycasterEx : public engine::GraphicRaycaster {
public:
    using ResultList = std::vector<engine::RaycastResult>;

    // The shared list of one pointer raycast, after the toolkit's own hits were added.
    static inline Callback<void(ResultList&, const engine::PointerEventData&)> OnRaycast;
    // Nothing of the interface lies under the pointer.
    static inline Callback<void(const engine::PointerEventData&)> OnEmptyRaycast;

    void Raycast(const engine::PointerEventData& data, ResultList& results) override;

    static void Describe(engine::ClassBuilder<GraphicRaycasterEx>&) {}
};
