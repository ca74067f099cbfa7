/*
 * Registers the component and, after loading, builds its mesh from the referenced asset; without
 * one, the mesh stays unchanged.
 */
#include "engine/render/MeshFilter.h"

#include "engine/io/Asset.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"

namespace engine {

ENGINE_REGISTER_CLASS(MeshFilter, Behaviour)

void MeshFilter::OnAfterDeserialize() {
    if (meshAsset_) mesh_ = RenderAssets::MeshFrom(*meshAsset_);
}

}  // namespace engine
