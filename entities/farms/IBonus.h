#pragma once

#include <cstdint>

// The multipliers a farm reads while it produces: its own bonus record while it is registered with the farm
// rules, a neutral one without a seed, or one period of a catch-up timetable.
class IBonus {
public:
    virtual ~IBonus() = default;

    virtual double FinalDropMultiplier() const = 0;
    virtual float FinalTimeMultiplier() const = 0;
    // Production loops by itself.
    virtual bool IsAutomatized() const = 0;
    // The quick tick at which the bonus ends; 0 or less means no end.
    virtual int64_t QuickTimeEnd() const = 0;
    // The same end as a clock second.
    virtual int64_t TimeEnd() const = 0;
};
