#pragma once

#include <cstdint>

#include "entities/farms/IBonus.h"

// One period of a catch-up timetable: it runs from the end of the period before (or the caller's start) to
// its own end, with the multipliers in force during it.
class BonusSimulated : public IBonus {
public:
    double finalDropMultiplier = 1.0;
    float finalTimeMultiplier = 1.0f;
    bool isAutomatized = false;
    int64_t quickTimeEnd = 0;

    BonusSimulated() = default;
    BonusSimulated(double drop, float time, int64_t end)
        : finalDropMultiplier(drop), finalTimeMultiplier(time), quickTimeEnd(end) {}

    double FinalDropMultiplier() const override { return finalDropMultiplier; }
    float FinalTimeMultiplier() const override { return finalTimeMultiplier; }
    bool IsAutomatized() const override { return isAutomatized; }
    int64_t QuickTimeEnd() const override { return quickTimeEnd; }
    int64_t TimeEnd() const override;
};
