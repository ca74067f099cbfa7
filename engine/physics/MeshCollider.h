#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

// A collider that is the triangles of a mesh (the terrain): a ray hits the nearest triangle, from either side. Without
// a mesh of its own it uses the mesh of its object's mesh filter.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const override;
    Bounds WorldBounds() const override;

private:
    // Its own mesh, or else the one its object's mesh filter holds.
    const Mesh* UsedMesh() const;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
