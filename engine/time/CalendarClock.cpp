/*
 * Converts between 100-nanosecond ticks and civil dates, and supplies the current time from the
 * system clock or an installed replacement. The conversions split ticks into whole days and a
 * remainder, then do the calendar arithmetic on days alone. Current looks up the installed pointer
 * on each call, so a replacement takes effect at once.
 */
#include "engine/time/CalendarClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace ticks {

namespace {
// Days since 0001-01-01 for a civil date (after Howard Hinnant's days_from_civil, shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end of the year. 0001-01-01
    // thus becomes day 306 of year 0, and subtracting 306 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 306;  // 0000-03-01 based, 306 days to 0001-01-01
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. For the era's last day, 146096 - 100 + 4 - 1
    // = 145999 gives year 399, where plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}
}  // namespace

int64_t FromCivil(const Civil& c) {
    int64_t days = DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
    return days * kPerDay + c.hour * kPerHour + c.minute * kPerMinute + c.second * kPerSecond + c.subSecondTicks;
}

Civil ToCivil(int64_t t) {
    int64_t days = t / kPerDay;
    int64_t rest = t % kPerDay;
    // Division truncates toward zero, so tick -1 gives day 0 and rest -1; the correction makes it
    // the last tick of day -1.
    if (rest < 0) {
        rest += kPerDay;
        --days;
    }
    Civil c;
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / kPerHour);
    rest %= kPerHour;
    c.minute = static_cast<int>(rest / kPerMinute);
    rest %= kPerMinute;
    c.second = static_cast<int>(rest / kPerSecond);
    c.subSecondTicks = rest % kPerSecond;
    return c;
}

int DayOfWeek(int64_t t) {
    int64_t days = t / kPerDay;
    if (t % kPerDay < 0) --days;
    // 0001-01-01 was a Monday.
    int64_t dow = (days + 1) % 7;
    return static_cast<int>(dow < 0 ? dow + 7 : dow);
}

}  // namespace ticks

int64_t SystemCalendarClock::UtcTicks() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return ticks::kUnixEpoch + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

int64_t SystemCalendarClock::OffsetTicksAt(int64_t utcTicks) const {
    std::time_t t = static_cast<std::time_t>(ticks::ToUnixSeconds(utcTicks));
    std::tm local{};
    // A failed conversion gives offset 0, so local time then equals universal time.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * ticks::kPerSecond;
}

namespace {
CalendarClock*& Installed() {
    static CalendarClock* clock = nullptr;
    return clock;
}
}  // namespace

CalendarClock& CalendarClock::Current() {
    static SystemCalendarClock system;
    CalendarClock* c = Installed();
    return c ? *c : system;
}

// The pointer is stored without taking ownership, so the clock must outlive its installation.
CalendarClock* CalendarClock::Use(CalendarClock* clock) {
    CalendarClock* previous = Installed();
    Installed() = clock;
    return previous;
}

}  // namespace engine
