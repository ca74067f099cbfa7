#pragma once

#include "engine/core/Behaviour.h"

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

protected:
    void LateUpdate() override;
};
