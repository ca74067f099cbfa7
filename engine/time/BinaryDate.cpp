/*
 * Packs a local time's UTC ticks and a marker bit into 64 bits, and unpacks them to local calendar
 * ticks through a CalendarClock's offset.
 */
#include "engine/time/BinaryDate.h"

#include <stdexcept>

#include "engine/time/CalendarClock.h"

namespace engine {

namespace {

constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFll;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

}  // namespace

int64_t BinaryDate::FromLocalAt(int64_t utcTicks) {
    const int64_t stored = utcTicks < 0 ? kTicksCeiling + utcTicks : utcTicks;
    return static_cast<int64_t>(static_cast<uint64_t>(stored & kTicksMask) | kLocalMask);
}

int64_t BinaryDate::ToLocalTicks(int64_t binary, const CalendarClock& clock) {
    int64_t ticks = binary & kTicksMask;
    if ((static_cast<uint64_t>(binary) & kLocalMask) != 0) {
        // No calendar date reaches the last day below 2^62, so a value there is a wrapped
        // negative: 2^62 - 1 reads back as -1.
        if (ticks > kTicksCeiling - ticks::kPerDay) ticks -= kTicksCeiling;
        const int64_t clamped = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
        ticks += clock.OffsetTicksAt(clamped);
    }
    if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("the date lies outside the calendar");
    return ticks;
}

}  // namespace engine
