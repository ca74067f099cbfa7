#pragma once

#include "foundation/Callback.h"

// A tutorial or quest script that runs stages. What it shows (the speech bubble) closes when it stops.
class ITutorialStageController {
public:
    using StopEvent = Callback<void(ITutorialStageController*)>;

    virtual ~ITutorialStageController() = default;
    // Raised with the controller when it stops.
    virtual StopEvent& OnStopEvent() = 0;
};
