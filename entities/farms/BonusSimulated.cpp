/*
 * Converts the period's end from quick ticks to clock time.
 */
#include "entities/farms/BonusSimulated.h"

#include "foundation/Clocks.h"

int64_t BonusSimulated::TimeEnd() const {
    return Clocks::QuickTime2Time(quickTimeEnd);
}
