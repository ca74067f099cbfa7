#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

// A box given in a scene object's own frame: the areas of map objects that walkers pick spots in and that
// are tested for overlap. It follows its object wherever it moves; once the object is gone, so is the volume.
struct BoxVolume {
    engine::Ref<engine::Object> object;
    engine::Vector3 center;
    engine::Vector3 size;
};
