#pragma once

#include <cstdint>

namespace engine {

class CalendarClock;

// The 64-bit binary form of a date with its kind, as older saves store their save time ("last"). A local time
// is bit 63 set with its UTC ticks in bits 0 to 61 (a negative tick count, a local time just after the
// calendar's start, plus 2^62); reading it converts back with the time-zone offset at that instant. A value
// without bit 63 is a plain tick count in bits 0 to 61.
class BinaryDate {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // The binary form of the local time at the universal instant `utcTicks`.
    static int64_t FromLocalAt(int64_t utcTicks);
    // The local calendar ticks of a binary date. Throws std::out_of_range when the date lies outside
    // 0001-01-01 to 9999-12-31.
    static int64_t ToLocalTicks(int64_t binary, const CalendarClock& clock);
};

}  // namespace engine
