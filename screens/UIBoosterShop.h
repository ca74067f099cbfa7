#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "player/IBank.h"

// The bank window. Until the window itself arrives it records the pages it was opened on.
class UIBoosterShop : public engine::Behaviour, public IBank {
public:
    void Open(int32_t itemId) override { opened.push_back(itemId); }

    // The item ids it was opened on, oldest first.
    std::vector<int32_t> opened;

protected:
    void Awake() override;
    void OnDestroy() override;
};
