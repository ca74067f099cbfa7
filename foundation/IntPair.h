#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/PairBase.h"

// An authored range of whole numbers, Left included and Right excluded.
class IntPair : public PairBase {
public:
    int32_t Left = 0;
    int32_t Right = 0;

    IntPair() = default;
    IntPair(int32_t _left, int32_t _right) : Left(_left), Right(_right) {}

    // A number from the shared random source, at least Left and below Right; Left when Right is not above it.
    int32_t GetRandom() const;

    static void Describe(engine::ClassBuilder<IntPair>& c) {
        c.Field("Left", &IntPair::Left).Field("Right", &IntPair::Right);
    }
};
