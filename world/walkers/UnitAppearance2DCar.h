#pragma once

#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/walkers/UnitAppearance2D.h"

// A flat car: a driving state toward or away from the camera, mirrored for left and right, gives four screen
// directions.
class UnitAppearance2DCar : public UnitAppearance2D {
public:
    // The camera's forward direction, normalised, when the look was created.
    engine::Vector3 Forward = engine::Vector3::Forward();

    void TurnToward(engine::Vector3 target) override;

    static void Describe(engine::ClassBuilder<UnitAppearance2DCar>&) {}

protected:
    void Awake() override;
};
