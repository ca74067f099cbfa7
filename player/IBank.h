#pragma once

#include <cstdint>

// The bank window: it sells the currencies and opens on the page of the item asked for.
class IBank {
public:
    virtual ~IBank() = default;
    virtual void Open(int32_t itemId) = 0;
};
