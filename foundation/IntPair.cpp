/*
 * Draws a whole number, but skips the random source for an empty or reversed range: 5 to 3 gives
 * 5.
 */
#include "foundation/IntPair.h"

#include "engine/time/Random.h"

int32_t IntPair::GetRandom() const {
    if (Right <= Left) return Left;
    return engine::Random::Range(Left, Right);
}
