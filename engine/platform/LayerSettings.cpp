/*
 * Hands the authored layer names to the global layer tables, both after loading and on waking.
 */
#include "engine/platform/LayerSettings.h"

#include "engine/physics/LayerMask.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SortingLayers.h"

namespace engine {

ENGINE_REGISTER_CLASS(LayerSettings, Behaviour)

void LayerSettings::Apply() const {
    for (const Layer& layer : layers)
        LayerMask::Define(layer.index, layer.name);
    // An empty list leaves the current sorting layers alone.
    if (!sortingLayers.empty()) SortingLayers::Define(sortingLayers);
}

}  // namespace engine
