#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "world/walkers/Vehicle.h"

// A vehicle that announces, for the whole game, that it has been made.
class Helicopter : public Vehicle {
public:
    static inline bool Loaded = false;
    static inline Callback<void()> OnLoaded;

    static void Describe(engine::ClassBuilder<Helicopter>&) {}

protected:
    void Awake() override;
};
