#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// An authoring step that merges the meshes of the object's descendants into one mesh on the object, in world
// coordinates, and deactivates the merged parts. The game never runs it.
class MeshMerger : public engine::Behaviour {
public:
    // The new mesh is named after the object with " (merged)" and takes the materials of the renderer on the
    // last mesh holder in hierarchy order (the object's own when it is the only one).
    void Reset();

    static void Describe(engine::ClassBuilder<MeshMerger>& c) { c.Operation("Reset", &MeshMerger::Reset); }
};
