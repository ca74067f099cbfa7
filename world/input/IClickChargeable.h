#pragma once

// Takes a long press. The camera raises none yet; the hooks for it are there.
class IClickChargeable {
public:
    virtual ~IClickChargeable() = default;
    virtual void OnLongPress() = 0;
};
