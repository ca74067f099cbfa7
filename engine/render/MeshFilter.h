#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Mesh.h"

namespace engine {

class Asset;

// Holds the mesh its object's mesh renderer draws (and a mesh collider may use).
class MeshFilter : public Behaviour {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The mesh, made empty on first use when there is none, for code that builds it.
    Mesh& GetMesh() {
        if (!mesh_) mesh_ = std::make_shared<Mesh>();
        return *mesh_;
    }

    static void Describe(ClassBuilder<MeshFilter>& c) { c.Field("mesh", &MeshFilter::meshAsset_); }
    void OnAfterDeserialize();

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const Asset> meshAsset_;
};

}  // namespace engine
