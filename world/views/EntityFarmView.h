#pragma once

#include <cstdint>

#include "foundation/Callback.h"

class WindowBase;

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

    // The mode every farm view shows. Setting the same mode does nothing; a new one is stored and raised.
    static Mode CurrentMode() { return currentMode; }
    static void CurrentMode(Mode mode);
    // The last of the upgrade modes that was set: the farm-mode button goes back to it from Normal.
    static Mode LastUpgradeMode() { return lastUpgradeMode; }
    // Makes every view read its farm again in the stored mode; the mode given only reaches the listeners.
    static void ForceMode(Mode mode);

    // Raised with the mode on a change and on a forced mode. Its first subscriber, from the start, is the window
    // guard: opening a full window while the town shows an upgrade or the friends mode returns it to Normal.
    static Callback<void(Mode)> OnModeChanged;

private:
    static void WindowGuard(Mode mode);
    static void CancelUpgradeOnWindow(WindowBase* window);

    static inline Mode currentMode = Mode::Normal;
    static inline Mode lastUpgradeMode = Mode::Upgrade;
    static inline Callback<void(WindowBase*)>::Token cancelUpgradeToken;
};
