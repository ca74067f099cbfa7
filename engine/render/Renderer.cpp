#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SortingLayers.h"

namespace engine {

ENGINE_REGISTER_CLASS(Renderer, Behaviour)

void Renderer::Describe(ClassBuilder<Renderer>& c) {
    c.Field("sortingLayerName", &Renderer::sortingLayerName_).Field("sortingOrder", &Renderer::sortingOrder_);
}

void Renderer::OnAfterDeserialize() {
    if (!sortingLayerName_.empty()) SetSortingLayerName(sortingLayerName_);
}

std::string Renderer::SortingLayerName() const {
    return SortingLayers::NameOf(sortingLayerId_);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    int id = SortingLayers::IdOf(name);
    if (id < 0) {
        Log::Warning("Renderer: no sorting layer named " + std::string(name), this);
        return;
    }
    sortingLayerId_ = id;
}

Vector3 Renderer::SortPoint() const {
    return GetTransform().Position();
}

}  // namespace engine
