#pragma once

// An entity that tutorials can force out of sight and bring back.
class IEntityHidden {
public:
    virtual ~IEntityHidden() = default;
    virtual bool IsForcedHidden() const = 0;
    virtual void IsForcedHidden(bool hidden) = 0;
};
