#pragma once

#include <cstdint>
#include <vector>

#include "gui/windows/WindowBase.h"
#include "player/IBank.h"

// The bank window. Until its pages arrive it opens as a plain window and records the pages it was opened on.
class UIBoosterShop : public WindowBase, public IBank {
public:
    using WindowBase::Open;
    void Open(int32_t itemId) override;

    // The item ids it was opened on, oldest first.
    std::vector<int32_t> opened;
};
