/*
 * Tests the sources of time and chance, and the log. Calendar arithmetic is checked by turning
 * dates into ticks and back. ClockScope and RandomScope put a controlled source behind the static
 * calls of CalendarClock and Random, which lets the tests fix the hour and script the draws.
 * LogCapture collects lines for the log tests, including lines written from several threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/time/CalendarClock.h"
#include "engine/time/Random.h"

using namespace engine;

TEST(CalendarTicks, CivilRoundTripsAndKnownInstants) {
    EXPECT_EQ(ticks::FromCivil({1, 1, 1}), 0);
    EXPECT_EQ(ticks::FromCivil({1970, 1, 1}), ticks::kUnixEpoch);
    // The dates include a leap day in a century year, a year long before 1970 and the last day of
    // year 9999. Time fields left out mean midnight.
    struct Case {
        ticks::Civil c;
    } cases[] = {{{2000, 2, 29, 23, 59, 59}}, {{2026, 12, 27, 12, 0, 0}}, {{1600, 3, 1}}, {{9999, 12, 31, 1, 2, 3}}};
    for (const auto& k : cases) {
        auto back = ticks::ToCivil(ticks::FromCivil(k.c));
        EXPECT_EQ(back.year, k.c.year);
        EXPECT_EQ(back.month, k.c.month);
        EXPECT_EQ(back.day, k.c.day);
        EXPECT_EQ(back.hour, k.c.hour);
        EXPECT_EQ(back.minute, k.c.minute);
        EXPECT_EQ(back.second, k.c.second);
    }
    EXPECT_EQ(ticks::DayOfWeek(ticks::FromCivil({2026, 12, 27})), 0);  // a Sunday
    EXPECT_EQ(ticks::DayOfWeek(ticks::FromCivil({1, 1, 1})), 1);       // a Monday
}

TEST(CalendarClockTest, ManualClockJumpsBothWaysAndKeepsOffset) {
    ManualCalendarClock clock(ticks::FromCivil({2026, 6, 1, 12}), 2 * ticks::kPerHour);
    ClockScope scope(clock);
    const int64_t start = CalendarClock::Current().LocalTicks();
    // The clock is given UTC and an offset: 12:00 plus two hours is 14:00 local.
    EXPECT_EQ(start, ticks::FromCivil({2026, 6, 1, 14}));
    clock.Advance(ticks::kPerMinute);
    EXPECT_EQ(CalendarClock::Current().LocalTicks() - start, ticks::kPerMinute);
    clock.Advance(-ticks::kPerHour);
    // One minute forward and one hour back leave the clock 59 minutes before the start.
    EXPECT_EQ(CalendarClock::Current().LocalTicks() - start, ticks::kPerMinute - ticks::kPerHour);
    EXPECT_EQ(CalendarClock::Current().OffsetTicksAt(0), 2 * ticks::kPerHour);
}

TEST(CalendarClockTest, SystemClockIsNearNow) {
    SystemCalendarClock clock;
    int64_t unix = ticks::ToUnixSeconds(clock.UtcTicks());
    // Just a lower bound in seconds since 1970, so the check holds whenever the tests run.
    EXPECT_GT(unix, 1'700'000'000);
}

TEST(RandomTest, ScriptedSourceReplaysDrawsAndRecordsRanges) {
    ScriptedRandom scripted;
    scripted.QueueInts({3, 0});
    scripted.QueueFloat(0.25f);
    RandomScope scope(scripted);
    EXPECT_EQ(Random::Range(0, 5), 3);
    EXPECT_EQ(Random::Range(0, 2), 0);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), 0.25f);
    ASSERT_EQ(scripted.IntDraws().size(), 2u);
    // Field b records the upper bound the caller passed, so a test can check the range asked for
    // as well as the value used.
    EXPECT_EQ(scripted.IntDraws()[0].b, 5);
    EXPECT_EQ(scripted.IntDraws()[1].b, 2);
    EXPECT_EQ(scripted.PendingInts(), 0u);
}

TEST(RandomTest, SeededSourceStaysInRangeAndRepeats) {
    SeededRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Int(-3, 4);
        // Integers exclude the upper bound, so 3 is the largest possible here, while the float
        // check below lets 2.0 through.
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        EXPECT_EQ(x, b.Int(-3, 4));
        float f = a.Float(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        // The value is dropped, but the draw keeps b in step with a; without it the integers would
        // differ from the next round on.
        b.Float(1.0f, 2.0f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Int(5, 5), 5);
}

TEST(LogTest, CaptureSeesLinesWithContext) {
    struct Named : LogContext {
        std::string LogName() const override { return "Farm"; }
    } named;
    LogCapture capture;
    Log::Error("broken", &named);
    Log::Warning("careful");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].context, "Farm");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"broken"});
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{"careful"});
}

// Background reads (asynchronous asset loads) write their error lines from their own thread.
TEST(LogTest, CaptureTakesLinesFromSeveralThreadsAtOnce) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i)
                Log::Info("line");
        });
    }
    // Joined before counting, so the 4 x 2000 lines are all written when Lines() is read.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(capture.Lines().size(), 8000u);
}
