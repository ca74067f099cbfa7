#pragma once

#include <cstdint>

class ItemData;

// What every item value that stands for "an id and an amount" answers: the id, the amount and the definition.
class IItem {
public:
    virtual ~IItem() = default;
    virtual int32_t id() const = 0;
    virtual void setId(int32_t id) = 0;
    virtual double Count() const = 0;
    virtual void SetCount(double value) = 0;
    virtual ItemData* Data() const = 0;
    virtual void SetData(const ItemData* data) = 0;
};
