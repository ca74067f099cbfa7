#pragma once

// Takes a swipe: a press starting on its scene object, or a drag coming onto it or moving further over it.
class ISwipeable {
public:
    virtual ~ISwipeable() = default;
    virtual void OnSwipe() = 0;
};
