#pragma once

#include <memory>
#include <span>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

// Joins meshes into one, each placed by its matrix, every submesh of every mesh into one submesh: the authoring
// tools that merge an object's parts into a single mesh.
class MeshCombine {
public:
    struct Entry {
        std::shared_ptr<const Mesh> mesh;  // an entry without a mesh adds nothing
        Matrix4x4 transform = Matrix4x4::Identity();
    };

    // Replaces what `out` holds. Texture coordinates, colours and normals are kept where every mesh with vertices
    // has them; normals are turned by the matrices. The bounds are recalculated.
    static void Into(Mesh& out, std::span<const Entry> entries);
};

}  // namespace engine
