#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class MeshFilter;
}

// An authoring step that keeps the object's mesh the combination of a chosen list of meshes, in world
// coordinates, one submesh. The game never runs it.
class MeshCombiner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::MeshFilter>> Meshes;
    // The list as of the last combination.
    std::vector<engine::Ref<engine::MeshFilter>> prevMeshes;

    // Run after a value of the behaviour was edited: rebuilds unless the list holds the same set of meshes as at
    // the last combination (order aside; unset entries do not count). Unset entries are left out of the mesh, with
    // one warning naming the object.
    void Edited();

    static void Describe(engine::ClassBuilder<MeshCombiner>& c) {
        c.Field("Meshes", &MeshCombiner::Meshes)
            .Field("prevMeshes", &MeshCombiner::prevMeshes)
            .Operation("Edited", &MeshCombiner::Edited);
    }
};
