#pragma once

#include <cstddef>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"

class EntityFarm;

// The boiler game's overlay over the town. Until the boiler screens arrive it holds whether the game runs and
// notes the farms that were hit, which is what the farms' taps hand it.
class UIBoilerOverlay {
public:
    // True while the boiler game runs: taps on seeded farms go to the overlay.
    static inline bool IsCouldronMode = false;
    // Raised with true as a boiler run starts (before the farms switch to it) and with false as it ends.
    static inline Callback<void(bool)> OnBoilerStart;
    // The farm of the last hit, and how many hits there were.
    static inline engine::Ref<EntityFarm> LastBubbleFarm;
    static inline size_t BubbleFarmCount = 0;

    // Sends the box particle to the tapped farm; its hit action is the farm's Pump.
    static void ShowRandomBubbleFarm(EntityFarm* farm);
    static void ResetForTests();
};
