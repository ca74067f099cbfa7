#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// The online services demo: its information button opens the system information window with the device report.
// The frame-rate buttons are the game's own.
class ServicesDemo : public engine::Behaviour {
public:
    void ShowDeviceReport();

    static void Describe(engine::ClassBuilder<ServicesDemo>& c);
};
