#pragma once

#include "gui/windows/WindowBase.h"

// The lootbox window. Until its chests and cards arrive it opens as a plain window with a title and a close button,
// and it only sends the player to the bank for gems, recording that it asked to be opened again once the bank has
// closed.
class LootboxesInterface : public WindowBase {
public:
    // The bank on the gem; this window is queued to open again after it.
    static void ShowBank();
    // How often ShowBank queued the window to open again.
    static int ReopenRequests() { return reopenRequests_; }
    static void ResetReopenRequests() { reopenRequests_ = 0; }

private:
    static inline int reopenRequests_ = 0;
};
