#pragma once

#include <cstdint>

#include "foundation/Callback.h"

// The look of a farm on the map. Until the views arrive only the town-wide mode is here: every farm view shows
// the same mode (its coins, its upgrade table, its candies at the market, ...).
class EntityFarmView {
public:
    enum class Mode : int32_t {
        Normal = 0,
        Upgrade = 1,
        Upgrade10 = 2,
        UpgradeMax = 3,
        Friends = 4,
        Market = 5,
        Empty = 6,
        MarketNormal = 7,
        Boiler = 8,
    };

    // The mode every farm view shows.
    static inline Mode CurrentMode = Mode::Normal;
    // Raised with the mode on a change and on a forced mode.
    static inline Callback<void(Mode)> OnModeChanged;

    // Makes every view read its farm again in the stored mode; the mode given only reaches the listeners.
    static void ForceMode(Mode mode);
};
