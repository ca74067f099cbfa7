#pragma once

#include "engine/core/Vector3.h"

// The draw-order key of flat sprites in the tilted town: nearer the camera along its line of sight is a larger
// key, so it draws later, in front.
class DepthKey {
public:
    // k = −1000 × the camera's forward.
    static engine::Vector3 Scale(engine::Vector3 cameraForward);
    // dot(k, p − o) as a whole order, halves to even.
    static int Of(engine::Vector3 k, engine::Vector3 point, engine::Vector3 origin);
    // A key rounded to a whole order, halves to even; out-of-range keys stop at the ends of int, one that is not a
    // number gives 0.
    static int Round(float key);
    // The sign of a − b; a key that is not a number comes after every number, so that a sort keeps an order it
    // can rely on.
    static int Compare(float a, float b);
    // An animated order toward zero, with the same limits.
    static int Truncate(float value);
};
