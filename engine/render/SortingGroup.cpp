/*
 * Keeps a sorting group listed in the render registry only while it is live, and turns the layer
 * name read from data into the id kept for sorting. A copy takes the layer, order and name but not
 * the registry place, so it starts unlisted.
 */
#include "engine/render/SortingGroup.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayers.h"

namespace engine {

ENGINE_REGISTER_CLASS(SortingGroup, Behaviour)

SortingGroup::SortingGroup(const SortingGroup& other)
    : Behaviour(other),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_),
      sortingLayerName_(other.sortingLayerName_) {}

SortingGroup::~SortingGroup() {
    RenderRegistry::Remove(*this);
    // Only an object's first sorting group counts: a disabled first one going may leave a live one first.
    RenderRegistry::GroupsChanged();
}

void SortingGroup::OnLiveChanged(bool live) {
    if (live) {
        RenderRegistry::Add(*this);
    } else {
        RenderRegistry::Remove(*this);
    }
}

void SortingGroup::Describe(ClassBuilder<SortingGroup>& c) {
    c.Field("sortingLayerName", &SortingGroup::sortingLayerName_).Field("sortingOrder", &SortingGroup::sortingOrder_);
}

// An empty or unknown name leaves the id as it was, 0 for a fresh group, so the layers must be
// defined before this runs.
void SortingGroup::OnAfterDeserialize() {
    if (sortingLayerName_.empty()) return;
    int id = SortingLayers::IdOf(sortingLayerName_);
    if (id < 0) {
        Log::Warning("SortingGroup: no sorting layer named " + sortingLayerName_, this);
        return;
    }
    sortingLayerId_ = id;
}

}  // namespace engine
