#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "world/walkers/TownUnit.h"

// A walking car among the townspeople: it wants far more room around the spots it takes.
class TownUnitCar : public TownUnit {
public:
    float GetHalfSize() const override { return 3.5f; }

    static void Describe(engine::ClassBuilder<TownUnitCar>&) {}
};
