#pragma once

#include <functional>
#include <vector>

#include "player/Item.h"

namespace engine {
class Object;
}

// Pays prices from the own player's storages. For now only what can be paid is paid: a shortage declines,
// without offering it for gems or opening the bank.
class Payment {
public:
    // Removes the items and runs `accepted` when the own player can pay them all (none is free); otherwise runs
    // `declined`.
    static void Pay(const std::vector<Item>* items, const std::function<void()>& accepted,
                    const std::function<void()>& declined, engine::Object* source = nullptr, bool showDialog = true);
};
