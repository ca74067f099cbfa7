#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's own space, turned and scaled with the object.
class BoxCollider : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const override;
    Bounds WorldBounds() const override;

    static void Describe(ClassBuilder<BoxCollider>& c) {
        c.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
    }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace engine
