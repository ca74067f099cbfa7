#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class MeshFilter;
}

// An authoring step that splits meshes of several submeshes into one child object per submesh, each with the
// submesh's material. The game never runs it.
class MeshDivider : public engine::Behaviour {
public:
    // Divides every mesh holder of the object and below it, the object's own first.
    void Reset();

    // A child "name[i]" per submesh at the holder's local origin, holding only the vertices its triangles use (in
    // first use) and material i of the holder's renderer (none past its materials); then the holder's renderer is
    // switched off. A mesh of fewer than two submeshes is left alone. Missing texture coordinates read as (0, 0).
    static void Divide(engine::MeshFilter& holder);
    // A debugging aid: one log line "{a, b, c}".
    static void DrawList(const std::vector<std::string>& items);

    static void Describe(engine::ClassBuilder<MeshDivider>& c) { c.Operation("Reset", &MeshDivider::Reset); }
};
