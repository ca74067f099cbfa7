#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class PathData;

namespace engine {
class Transform;
}

// A part under a vehicle that follows its drives: told as a route begins, at every step of it and as it ends.
class IVehicleMoveReactor {
public:
    virtual ~IVehicleMoveReactor() = default;
    virtual void PathBegin(const PathData& data) = 0;
    virtual void PathDone(const PathData& data) = 0;
    // `parent` is the vehicle's parent transform (none for a vehicle at the top of the scene); `rotation` is the
    // route's rotation at this step, which the vehicle itself does not take.
    virtual void OnMove(engine::Transform* parent, engine::Vector3 previous, engine::Vector3 current,
                        engine::Quaternion rotation) = 0;
};
