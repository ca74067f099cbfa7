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
    // A mesh set here is no longer the one of the mesh file, if any.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        meshAsset_.reset();
    }
    // The mesh, made empty on first use when there is none, for code that builds it.
    Mesh& GetMesh() {
        if (!mesh_) mesh_ = std::make_shared<Mesh>();
        meshAsset_.reset();
        return *mesh_;
    }
    // The mesh file the mesh was read from; none for a mesh made in code. The authoring tool sets it once it has
    // written a made mesh to a file, so that the scene refers to that file.
    const std::shared_ptr<const Asset>& MeshAsset() const { return meshAsset_; }
    void SetMeshAsset(std::shared_ptr<const Asset> asset) { meshAsset_ = std::move(asset); }

    static void Describe(ClassBuilder<MeshFilter>& c) { c.Field("mesh", &MeshFilter::meshAsset_); }
    void OnAfterDeserialize();

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const Asset> meshAsset_;
};

}  // namespace engine
