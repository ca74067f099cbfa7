#pragma once

#include "foundation/Callback.h"

// The HUD experience bar. So far only the signal that its fill animation has finished.
class UIExpSlider {
public:
    static inline Callback<void()> OnAnimationEnd;
};
