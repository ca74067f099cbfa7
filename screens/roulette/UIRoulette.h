#pragma once

#include "gui/windows/WindowBase.h"

// The roulette window. Until the wheel arrives it is a plain window, so that the HUD's roulette button opens
// something.
class UIRoulette : public WindowBase {
public:
    static UIRoulette* instance() { return GetElement<UIRoulette>(); }
};
