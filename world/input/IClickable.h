#pragma once

// Takes a completed tap (a release without movement) on its scene object.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual void OnTap() = 0;
};
