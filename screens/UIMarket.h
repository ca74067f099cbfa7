#pragma once

#include "gui/windows/WindowBase.h"

class EntityBase;

// The market's window, opened by a tap on the market. A pending harvest reward is handed over instead of opening.
// Until the window's estimate and its send button, and the farm-mode button of the HUD, arrive, the tap does what
// they would: from the normal mode it switches the town into the market mode; in the market mode it harvests the
// farms picked (or cancels when none is) and switches back. The window itself never opens yet.
class UIMarket : public WindowBase {
public:
    using WindowBase::Open;
    bool Open(EntityBase* entity) override;
};
