#pragma once

#include "gui/windows/WindowBase.h"

// The window in which won lootboxes open and their cards are dealt. Until its content arrives it is a plain
// window, so that other screens can ask whether it is open.
class LootboxesOpenedInterface : public WindowBase {
public:
    static LootboxesOpenedInterface* instance() { return GetElement<LootboxesOpenedInterface>(); }
};
