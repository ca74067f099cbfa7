/*
 * Gathers the meshes below the object, combines them with their world transforms and puts the
 * result on the object's own holder. The object's own mesh is not part of the result and is
 * replaced by it. The own holder and renderer must exist before the list is gathered, so that the
 * holder can be recognised and skipped.
 */
#include "visuals/MeshMerger.h"

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

REGISTER_CLASS(MeshMerger, engine::Behaviour)

void MeshMerger::Reset() {
    engine::Object& self = Owner();
    // The editor adds both with the component.
    engine::MeshFilter* own = self.GetComponent<engine::MeshFilter>();
    if (!own) own = self.AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = self.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = self.AddComponent<engine::MeshRenderer>();
    const std::vector<engine::MeshFilter*> list = self.GetComponentsInChildren<engine::MeshFilter>(true);
    std::vector<engine::MeshCombine::Entry> entries(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // The own holder's entry stays without a mesh, and its object is not deactivated with the
        // parts.
        if (list[i] == own) continue;
        entries[i].mesh = list[i]->SharedMesh();
        entries[i].transform = list[i]->Owner().GetTransform().LocalToWorld();
        list[i]->Owner().SetActive(false);
    }
    auto merged = std::make_shared<engine::Mesh>(self.Name() + " (merged)");
    engine::MeshCombine::Into(*merged, entries);
    own->SetSharedMesh(std::move(merged));
    self.SetActive(true);
    if (list.empty()) return;
    // If the last holder is the object's own, its renderer already has the right materials.
    if (auto* last = list.back()->Owner().GetComponent<engine::MeshRenderer>(); last && last != renderer)
        renderer->SetSharedMaterials(last->SharedMaterials(), last->MaterialAssets());
}
