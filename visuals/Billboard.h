#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Keeps its object facing the camera: a sprite drawn upright whichever way the town is seen.
class Billboard : public engine::Behaviour {
public:
    // The camera's pitch and yaw with no roll; none: the main camera, and nothing without one. A flip turns the
    // object about y by half a turn, or with flipWithScale mirrors its x scale; without a flip a mirrored x scale
    // is made positive. nullifyZ false also removes the roll of its local rotation.
    static void ApplyBillboardRotation(engine::Transform& transform, engine::Camera* camera = nullptr,
                                       bool flip = false, bool flipWithScale = false, bool nullifyZ = true);

    Billboard() = default;
    // A copy stands elsewhere: it turns afresh.
    Billboard(const Billboard& other) : Behaviour(other) {}

protected:
    void LateUpdate() override;

private:
    // What the last turn was worked out from and what it left: while all of it is the same, turning again would
    // write the same numbers; while no transform changed at all since and the camera faces the same way, not even
    // the transforms need a look, so a town of still billboards under a still camera costs a comparison each.
    uint64_t transformChanges_ = 0;
    bool turned_ = false;
    engine::Quaternion facing_;
    engine::Quaternion parentRotation_;
    engine::Quaternion localRotation_;
    engine::Vector3 localScale_;
};
