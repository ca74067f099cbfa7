#pragma once

#include "foundation/Callback.h"

// The rain bonus panel of the HUD. Until the panel arrives only its class-wide event is here: raised with true
// when the panel is shown and with false when it is hidden.
class UIRainPanel {
public:
    static inline Callback<void(bool)> OnActiveStateChanged;
};
