#pragma once

#include <cstdint>

// A stage as the controller that runs it sees it.
class ITutorialStage {
public:
    virtual ~ITutorialStage() = default;
    // True once the stage has finished.
    virtual bool IsComplete() const = 0;
    // The stage's weight in its controller's cost: an authoring measure the running game never acts on.
    virtual int32_t GetCost() = 0;
};
