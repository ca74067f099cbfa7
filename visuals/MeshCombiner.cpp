/*
 * Rebuilds one combined mesh from the listed holders when the list itself has changed. Edited
 * compares Meshes with prevMeshes, records the new list, gathers each mesh with its world
 * transform and hands them to MeshCombine. Moving a listed part does not by itself cause a
 * rebuild, since only the holders are compared.
 */
#include "visuals/MeshCombiner.h"

#include <algorithm>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

REGISTER_CLASS(MeshCombiner, engine::Behaviour)

namespace {

using Holders = std::vector<engine::Ref<engine::MeshFilter>>;

// Every set entry of `a` is somewhere in `b`.
bool SetEntriesFoundIn(const Holders& a, const Holders& b) {
    return std::all_of(a.begin(), a.end(), [&b](const auto& entry) {
        return !entry || std::any_of(b.begin(), b.end(), [&entry](const auto& e) { return e.Get() == entry.Get(); });
    });
}

}  // namespace

void MeshCombiner::Edited() {
    // Both directions are needed: going from {A, B} to {A, unset}, A is still found, and only the
    // reverse check notices that B is gone.
    if (Meshes.size() == prevMeshes.size() && SetEntriesFoundIn(Meshes, prevMeshes) &&
        SetEntriesFoundIn(prevMeshes, Meshes))
        return;
    prevMeshes = Meshes;
    std::vector<engine::MeshCombine::Entry> entries;
    bool unset = false;
    for (const auto& holder : Meshes) {
        if (!holder) {
            unset = true;
            continue;
        }
        entries.push_back({holder->SharedMesh(), holder->Owner().GetTransform().LocalToWorld()});
    }
    if (unset) engine::Log::Warning("MeshCombiner on " + Owner().Name() + ": unset entries of Meshes are left out");
    engine::MeshFilter* own = Owner().GetComponent<engine::MeshFilter>();
    if (!own) own = Owner().AddComponent<engine::MeshFilter>();
    if (!Owner().GetComponent<engine::MeshRenderer>()) Owner().AddComponent<engine::MeshRenderer>();
    // A fresh mesh is built each time, so the previous one is not altered for others that share
    // it.
    auto combined = std::make_shared<engine::Mesh>(Owner().Name());
    engine::MeshCombine::Into(*combined, entries);
    own->SetSharedMesh(std::move(combined));
}
