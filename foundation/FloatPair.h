#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/PairBase.h"

// An authored range of numbers, both ends included.
class FloatPair : public PairBase {
public:
    float Left = 0;
    float Right = 0;

    FloatPair() = default;
    FloatPair(float _left, float _right) : Left(_left), Right(_right) {}

    // A number from the shared random source between Left and Right, both included.
    float GetRandom() const;

    static void Describe(engine::ClassBuilder<FloatPair>& c) {
        c.Field("Left", &FloatPair::Left).Field("Right", &FloatPair::Right);
    }
};
