/*
 * Holds what renderers have in common: their sorting layer and order, and their place in
 * RenderRegistry, which follows the live state. The layer is authored as a name but used as an id,
 * so the name is resolved after loading.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayers.h"

namespace engine {

ENGINE_REGISTER_CLASS(Renderer, Behaviour)

Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_),
      sortingLayerName_(other.sortingLayerName_) {}

Renderer::~Renderer() {
    // Does nothing if the renderer has already left, as its index is then -1.
    RenderRegistry::Remove(*this);
}

void Renderer::OnLiveChanged(bool live) {
    if (live) {
        RenderRegistry::Add(*this);
    } else {
        RenderRegistry::Remove(*this);
    }
}

void Renderer::Describe(ClassBuilder<Renderer>& c) {
    c.Field("sortingLayerName", &Renderer::sortingLayerName_).Field("sortingOrder", &Renderer::sortingOrder_);
}

void Renderer::OnAfterDeserialize() {
    // An empty name means none was authored, so the id stays as it is and no warning is logged.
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
