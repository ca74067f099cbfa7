/*
 * Hands both authored bounds to the random source without ordering them first.
 */
#include "foundation/FloatPair.h"

#include "engine/time/Random.h"

float FloatPair::GetRandom() const {
    return engine::Random::Range(Left, Right);
}
