#pragma once

#include "gui/markers/FloatingGUI.h"

// The pointer registry is class-wide; each test starts and ends with none.
inline void ResetPointers() {
    FloatingGUI::Spawns.clear();
    FloatingGUI::Visibility.clear();
    FloatingGUI::Shown.clear();
    FloatingGUI::active = nullptr;
}
