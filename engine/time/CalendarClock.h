#pragma once

#include "engine/util/ScopedUse.h"

#include <cstdint>

namespace engine {

// Calendar time as 100-nanosecond ticks since 0001-01-01 00:00 of the proleptic Gregorian calendar.
namespace ticks {
constexpr int64_t kPerSecond = 10'000'000;
constexpr int64_t kPerMinute = 60 * kPerSecond;
constexpr int64_t kPerHour = 60 * kPerMinute;
constexpr int64_t kPerDay = 24 * kPerHour;
constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 00:00

struct Civil {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int64_t subSecondTicks = 0;
};

int64_t FromCivil(const Civil& c);
Civil ToCivil(int64_t ticks);
// 0 = Sunday … 6 = Saturday.
int DayOfWeek(int64_t ticks);
inline int64_t FromUnixSeconds(int64_t s) {
    return kUnixEpoch + s * kPerSecond;
}
inline int64_t ToUnixSeconds(int64_t t) {
    return (t - kUnixEpoch) / kPerSecond;
}
}  // namespace ticks

// The device's calendar clock. The game reads the system clock; tests jump a manual one.
class CalendarClock {
public:
    virtual ~CalendarClock() = default;
    virtual int64_t UtcTicks() const = 0;
    // The local time's offset from universal time at the given universal instant.
    virtual int64_t OffsetTicksAt(int64_t utcTicks) const = 0;
    int64_t LocalTicks() const {
        int64_t utc = UtcTicks();
        return utc + OffsetTicksAt(utc);
    }

    static CalendarClock& Current();
    // nullptr restores the system clock. Returns the previous one.
    static CalendarClock* Use(CalendarClock* clock);
};

class SystemCalendarClock final : public CalendarClock {
public:
    int64_t UtcTicks() const override;
    int64_t OffsetTicksAt(int64_t utcTicks) const override;
};

class ManualCalendarClock final : public CalendarClock {
public:
    explicit ManualCalendarClock(int64_t utcTicks = ticks::FromCivil({2026, 1, 1}), int64_t offsetTicks = 0)
        : utc_(utcTicks), offset_(offsetTicks) {}

    int64_t UtcTicks() const override { return utc_; }
    int64_t OffsetTicksAt(int64_t) const override { return offset_; }

    void SetUtc(int64_t utcTicks) { utc_ = utcTicks; }
    void SetLocal(int64_t localTicks) { utc_ = localTicks - offset_; }
    void SetOffset(int64_t offsetTicks) { offset_ = offsetTicks; }
    // Negative amounts jump backwards, as a device clock can.
    void Advance(int64_t ticksToAdd) { utc_ += ticksToAdd; }
    void AdvanceSeconds(double seconds) { utc_ += static_cast<int64_t>(seconds * ticks::kPerSecond); }

private:
    int64_t utc_;
    int64_t offset_;
};

using ClockScope = ScopedUse<CalendarClock, &CalendarClock::Use>;

}  // namespace engine
