#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

// Scatters copies of one authored object: moves it once by a random offset as it is created, then goes.
class RandomOffset : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<RandomOffset>& c);

    // The largest offset on each axis, either way.
    engine::Vector3 MaxOffset;

protected:
    void Awake() override;
};
