#include "engine/render/SortingGroup.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SortingLayers.h"

namespace engine {

ENGINE_REGISTER_CLASS(SortingGroup, Behaviour)

void SortingGroup::Describe(ClassBuilder<SortingGroup>& c) {
    c.Field("sortingLayerName", &SortingGroup::sortingLayerName_).Field("sortingOrder", &SortingGroup::sortingOrder_);
}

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
