#pragma once

#include <memory>

class EntityProduction;

// An icon that stands for goods a player may claim.
class ITableItem {
public:
    virtual ~ITableItem() = default;
    // The goods shown, or none.
    virtual std::shared_ptr<EntityProduction> Drop() const = 0;
    // Claims the goods for the player; answers whether they were claimed.
    virtual bool TryClaim() = 0;
    // Whether one sweep of the finger may claim several icons.
    virtual bool AllowMulticollect() const = 0;
};
