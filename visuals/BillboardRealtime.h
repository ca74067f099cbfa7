#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// A billboard for an object that moves or turns all the time: it faces the main camera every frame.
class BillboardRealtime : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<BillboardRealtime>& c);

    bool NullifyZ = true;

protected:
    // After the frame's moves, the camera's among them.
    void LateUpdate() override;
};
