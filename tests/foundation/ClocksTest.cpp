/*
 * Checks a game clock whose state is static and whose updates come from one component reading the
 * device calendar. On a step the clock compares the whole second and the quick tick with the last
 * ones it saw; a changed second fires the due events first and then OnTick, and a changed quick
 * tick raises OnQuickTick. The tests move the calendar by hand and then step the runtime, so
 * nothing depends on real time. Static state outlives a scene, hence the reset before and after
 * each test. The last test needs no scene and covers durations and hours written through the
 * language table.
 */
#include "foundation/Clocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/CalendarClock.h"
#include "gui/Language.h"

namespace {

// Passed to every step but never moves the calendar, so only Advance changes the time.
constexpr float kFrame = 0.016f;
constexpr int64_t kSecond = engine::ticks::kPerSecond;

// The clock on a scene object under a calendar the test moves by hand: noon of 1 March 2026 plus 0.1 s.
class ClocksTest : public ::testing::Test {
protected:
    void SetUp() override { Clocks::Reset(); }
    void TearDown() override { Clocks::Reset(); }

    // Wakes a clock with these authored values.
    Clocks& Wake(int32_t ticksPerSecond = 5, bool quick = true) {
        engine::Object* object = engine::Object::Create("Clocks");
        // Kept inactive until the fields are set, because the clock works out its divider when it
        // wakes.
        object->SetActive(false);
        Clocks* clock = object->AddComponent<Clocks>();
        clock->ticksPerSecond = ticksPerSecond;
        clock->UseQuickTime = quick;
        object->SetActive(true);
        // Subscribed after the clock has woken, so anything waking raises is left out of the
        // records.
        Clocks::OnTick.Subscribe([this] { ran.push_back("tick"); });
        Clocks::OnQuickTick.Subscribe([this] { ++quickTicks; });
        return *clock;
    }

    std::function<void()> Record(std::string name) {
        // The name is copied, since the returned function outlives this call.
        return [this, name] { ran.push_back(name); };
    }

    // Declared before the scope and the runtime that depend on it, so it is destroyed after them.
    // At 0.1 s past the second it stands halfway through a quick tick of 0.2 s.
    engine::ManualCalendarClock calendar{engine::ticks::FromCivil({2026, 3, 1, 12, 0, 0, 1'000'000})};
    engine::ClockScope clockScope{calendar};
    engine::Runtime runtime;
    std::vector<std::string> ran;
    int quickTicks = 0;
};

TEST_F(ClocksTest, TicksOncePerChangedSecondAndQuickTick) {
    Wake();
    EXPECT_EQ(Clocks::time, calendar.LocalTicks() / kSecond);
    EXPECT_EQ(Clocks::QuickTime, calendar.LocalTicks() / (kSecond / 5));
    runtime.Step(kFrame);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(quickTicks, 0);

    calendar.Advance(kSecond / 10);  // 0.2 s into the second: the next quick tick
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(quickTicks, 1);

    // A whole second covers five quick ticks, yet OnQuickTick is raised once, from 1 to 2: a jump
    // counts as one change. The second step finds nothing new.
    calendar.Advance(kSecond);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"tick"}));
    EXPECT_EQ(quickTicks, 2);
}

TEST_F(ClocksTest, QuickTimeFollowsTicksPerSecond) {
    Wake(5);
    // A second has 10,000,000 calendar ticks, and a fifth of that is 2,000,000.
    EXPECT_EQ(Clocks::divider, 2'000'000);
    EXPECT_EQ(Clocks::TicksPerSecond(), 5);
    EXPECT_FLOAT_EQ(Clocks::TickLength(), 0.2f);
    // Conversions are measured from the present moment: 3 seconds ahead is 3 * 5 = 15 quick ticks
    // ahead.
    EXPECT_EQ(Clocks::Time2QuickTime(Clocks::time + 3), Clocks::QuickTime + 15);
    EXPECT_EQ(Clocks::QuickTime2Time(Clocks::QuickTime + 15), Clocks::time + 3);
    // The division truncates towards zero: seven quick ticks back is one second back.
    EXPECT_EQ(Clocks::QuickTime2Time(Clocks::QuickTime - 7), Clocks::time - 1);
    // A saved time beyond the calendar's years is taken at their edge instead of overflowing.
    constexpr int64_t kCalendar = 315'537'897'600;
    // The distance from now is limited to kCalendar seconds either way before it is multiplied by
    // 5, so the largest int64 gives the same result as a time exactly kCalendar ahead.
    EXPECT_EQ(Clocks::Time2QuickTime(std::numeric_limits<int64_t>::max()), Clocks::QuickTime + 5 * kCalendar);
    EXPECT_EQ(Clocks::Time2QuickTime(std::numeric_limits<int64_t>::min()), Clocks::QuickTime - 5 * kCalendar);
    EXPECT_EQ(Clocks::Time2QuickTime(Clocks::time + kCalendar), Clocks::QuickTime + 5 * kCalendar);
    // Counts to the next quick tick, not the next second: 0.2 - 0.1 = 0.1.
    EXPECT_NEAR(Clocks::tillTick(), 0.1f, 1e-6f);
    EXPECT_NEAR(Clocks::TimePricese(), static_cast<double>(Clocks::time) + 0.1, 1e-4);
}

TEST_F(ClocksTest, UnusableTicksPerSecondKeepsFive) {
    // None of these gives a usable divider: 0 cannot divide, -3 makes it negative, and 20,000,000
    // exceeds the ticks in a second, so the whole division gives 0.
    for (int32_t bad : {0, -3, 20'000'000}) {
        engine::LogCapture log;
        Clocks& clock = Wake(bad);
        EXPECT_EQ(clock.ticksPerSecond, 5) << bad;
        EXPECT_EQ(Clocks::divider, 2'000'000) << bad;
        EXPECT_EQ(log.Errors().size(), 1u) << bad;
        // Called by hand to clear the static state before the next clock wakes.
        TearDown();
    }
}

TEST_F(ClocksTest, DueEventsFireLastRegisteredFirstBeforeTheTick) {
    Wake();
    int first = 0;
    int second = 0;
    Clocks::Subscribe(&first, Clocks::time + 1, Record("first"));
    Clocks::Subscribe(&second, Clocks::time + 1, Record("second"));
    EXPECT_TRUE(Clocks::IsSubscribed(&first));
    calendar.Advance(kSecond);
    runtime.Step(kFrame);
    // The due events are walked from the end of the list, so the last registered goes first, and
    // the tick comes after all of them.
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "first", "tick"}));
    EXPECT_FALSE(Clocks::IsSubscribed(&first));
    EXPECT_TRUE(Clocks::events.empty());
}

TEST_F(ClocksTest, AnEventForAPastSecondFiresAtTheNextChange) {
    Wake();
    int owner = 0;
    // Ten seconds overdue, yet the first step does nothing, because events are looked at only when
    // the second changes.
    Clocks::Subscribe(&owner, Clocks::time - 10, Record("late"));
    runtime.Step(kFrame);
    EXPECT_TRUE(ran.empty());
    calendar.Advance(kSecond);
    runtime.Step(kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "tick"}));
}

TEST_F(ClocksTest, AJumpOfAMinuteFiresEveryDueEventOnceWithOneTick) {
    Wake();
    int owners[4] = {};
    for (int i = 0; i < 4; ++i)
        Clocks::Subscribe(&owners[i], Clocks::time + 10 * (i + 1), Record("e" + std::to_string(i)));
    int notYet = 0;
    Clocks::Subscribe(&notYet, Clocks::time + 61, Record("later"));
    calendar.Advance(60 * kSecond);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    // The order is by registration, not by due time: e3, due at +40, runs before e0, due at +10.
    // Sixty seconds passed but only one tick is raised, and the event at +61 stays.
    EXPECT_EQ(ran, (std::vector<std::string>{"e3", "e2", "e1", "e0", "tick"}));
    EXPECT_TRUE(Clocks::IsSubscribed(&notYet));
    Clocks::Unsubscribe(&notYet);
}

TEST_F(ClocksTest, ActionsMaySubscribeAndUnsubscribeDuringTheWalk) {
    Wake();
    int a = 0, b = 0, c = 0;
    Clocks::Subscribe(&a, Clocks::time + 1, Record("a"));
    // The walk reaches c, then b. Here b removes a, which has not had its turn and so never fires,
    // and registers itself again; that new event must survive the removal of the one now firing.
    Clocks::Subscribe(&b, Clocks::time + 1, [&] {
        ran.push_back("b");
        Clocks::Unsubscribe(&a);
        Clocks::Subscribe(&b, Clocks::time + 5, Record("b again"));
    });
    Clocks::Subscribe(&c, Clocks::time + 1, Record("c"));
    calendar.Advance(kSecond);
    runtime.Step(kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "b", "tick"}));
    EXPECT_TRUE(Clocks::IsSubscribed(&b));
    Clocks::Unsubscribe(&b);
}

TEST_F(ClocksTest, EachOwnerHasOneEventNothingIncluded) {
    // No clock is woken, as the event list works without one. The owner's address is the key, so a
    // second Subscribe replaces the first, and a null owner counts as one more key.
    int owner = 0;
    Clocks::Subscribe(&owner, 100, Record("old"));
    Clocks::Subscribe(&owner, 200, Record("new"));
    Clocks::Subscribe(nullptr, 100, Record("nobody's"));
    Clocks::Subscribe(nullptr, 300, Record("nobody's again"));
    ASSERT_EQ(Clocks::events.size(), 2u);
    EXPECT_EQ(Clocks::events[0].Time, 200);
    EXPECT_EQ(Clocks::events[1].Time, 300);
    int stranger = 0;
    Clocks::Unsubscribe(&stranger);
    EXPECT_EQ(Clocks::events.size(), 2u);
    Clocks::Unsubscribe(nullptr);
    EXPECT_FALSE(Clocks::IsSubscribed(nullptr));
}

TEST_F(ClocksTest, PlayTimeKeepsTheFirstTotalOfTheRun) {
    Wake();
    calendar.Advance(30 * kSecond);
    runtime.Step(kFrame);
    EXPECT_EQ(Clocks::timeSienceStartup(), 30);
    Clocks::SetTotalTimeInGame(100);
    Clocks::SetTotalTimeInGame(200);
    EXPECT_EQ(Clocks::_totalTimeEx, 100);
    // The total given first plus the time since startup, 100 + 30; the later 200 is ignored.
    EXPECT_EQ(Clocks::totalTimeInGame(), 130);
}

TEST_F(ClocksTest, AFailingEventEndsTheStepAndItsSecondsTick) {
    int owner = 0;
    int later = 0;
    // Registered for second 0 before the clock exists, so both events are due in the update that
    // waking makes. The throwing one was added last and runs first, which leaves "later" waiting.
    Clocks::Subscribe(&later, 0, Record("later"));
    Clocks::Subscribe(&owner, 0, [] { throw std::runtime_error("offer gone"); });
    engine::LogCapture log;
    Wake();
    // The exception is logged and does not reach the caller.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Clocks::timeSienceStartup(), 0);
    EXPECT_FALSE(Clocks::IsSubscribed(&owner));
    // The event not yet run fires at the next second, with that second's tick.
    calendar.Advance(kSecond);
    runtime.Step(kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"later", "tick"}));
}

TEST_F(ClocksTest, FollowsTheDeviceClockBackwardsAndAfterAPause) {
    Wake();
    const int64_t start = Clocks::time;
    // Any difference in the second counts as a change, backwards as well.
    calendar.Advance(-5 * kSecond);
    runtime.Step(kFrame);
    EXPECT_EQ(Clocks::time, start - 5);
    runtime.Pause();
    calendar.Advance(3600 * kSecond);
    runtime.Resume();
    // Resume alone brings the time up to date, without a step. The whole hour adds one tick, the
    // second of the two expected below.
    EXPECT_EQ(Clocks::time, start - 5 + 3600);
    EXPECT_EQ(ran, (std::vector<std::string>{"tick", "tick"}));
}

TEST_F(ClocksTest, SubscribingToTheTicksIsSafeFromAnyThread) {
    Wake();
    std::vector<std::thread> threads;
    // The threads add handlers while the loop below raises the same callback. The handlers are
    // empty, so no test data is shared between threads.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i)
                Clocks::OnTick.Subscribe([] {});
        });
    for (int i = 0; i < 20; ++i) {
        calendar.Advance(kSecond);
        runtime.Step(kFrame);
    }
    for (std::thread& thread : threads)
        thread.join();
    // Four threads with 50 each, plus the one from Wake. Read only after the joins, when no thread
    // is still adding.
    EXPECT_EQ(Clocks::OnTick.Count(), 201u);
}

TEST(ClocksTextTest, DurationsAndHoursThroughTheLanguage) {
    Language::SetEntries({{"time_hm", "{0}h {1}m"},
                          {"time_h1", "{0} hour"},
                          {"time_h2", "{0} hours (few)"},
                          {"time_h5", "{0} hours (many)"},
                          {"time_ms", "{0}m {1}s"},
                          {"time_m", "{0} min"},
                          {"time_s", "{0} s"}});
    // The two largest units are shown and a zero second unit is dropped: 3725 s is 1 h 2 m 5 s and
    // reads "1h 2m", while 3600 reads "1 hour". The hour word follows the number: 21 takes the
    // form of 1, 24 that of 2, and 11 and 14 that of 5. Values that are not finite, or as large as
    // 1e30, show as zero seconds.
    struct Case {
        float sec;
        const char* text;
    } durations[] = {
        {3725, "1h 2m"},
        {3600, "1 hour"},
        {7200, "2 hours (few)"},
        {18000, "5 hours (many)"},
        {39600, "11 hours (many)"},
        {50400, "14 hours (many)"},
        {75600, "21 hour"},
        {86400, "24 hours (few)"},
        {399600, "111 hour"},
        {90, "1m 30s"},
        {120, "2 min"},
        {45, "45 s"},
        {0, "0 s"},
        {59.9996f, "1 min"},  // rounded to whole milliseconds first
        {std::numeric_limits<float>::quiet_NaN(), "0 s"},
        {std::numeric_limits<float>::infinity(), "0 s"},
        {-std::numeric_limits<float>::infinity(), "0 s"},
        {1e30f, "0 s"},
    };
    for (const Case& c : durations)
        EXPECT_EQ(Clocks::SecToTime(c.sec), c.text) << c.sec;

    // From an hour up the text is hours and minutes, below that minutes and seconds, so 3900 gives
    // "1:05" and 65 gives "01:05". Only the hour goes without a leading zero.
    struct Plain {
        float sec;
        const char* text;
    } plain[] = {{3900, "1:05"}, {7200, "2:00"}, {65, "01:05"}, {600, "10:00"}, {0, "00:00"}};
    for (const Plain& c : plain)
        EXPECT_EQ(Clocks::SecToTimeWithoutLetters(c.sec), c.text) << c.sec;

    // Four digits of the same two units: 3725 s is 01 h 02 m, and 754 s is 12 m 34 s.
    EXPECT_EQ(Clocks::SecToArray(3725), (std::array<int32_t, 4>{0, 1, 0, 2}));
    EXPECT_EQ(Clocks::SecToArray(754), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Clocks::SecToArray(std::nanf("")), (std::array<int32_t, 4>{0, 0, 0, 0}));

    // Hours outside the day are taken at its nearest end: 30 becomes 23 and -4 becomes 0. English
    // uses a 12-hour clock on which both 0 and 12 show as 12; Russian keeps 24 hours.
    struct Hour {
        int32_t hour;
        const char* english;
        const char* russian;
    } hours[] = {{0, "12 am", "0:00"}, {1, "1 am", "1:00"},   {12, "12 pm", "12:00"}, {13, "1 pm", "13:00"},
                 {7, "7 am", "7:00"},  {18, "6 pm", "18:00"}, {30, "11 pm", "23:00"}, {-4, "12 am", "0:00"}};
    for (const Hour& h : hours) {
        Language::SetCurrentLanguage(LanguageCode::EN);
        EXPECT_EQ(Clocks::HourToString(h.hour), h.english) << h.hour;
        Language::SetCurrentLanguage(LanguageCode::RU);
        EXPECT_EQ(Clocks::HourToString(h.hour), h.russian) << h.hour;
    }
    // The chosen language is shared state, so it is put back before the rest runs.
    Language::SetCurrentLanguage(LanguageCode::N);

    engine::ManualCalendarClock calendar(engine::ticks::FromCivil({2026, 3, 1, 10, 30, 0}));
    engine::ClockScope scope(calendar);
    // Only hours still ahead count. At 10:30 the 9 is nearer but past, so 20 is chosen; at 21:00
    // both have passed and 9 the next morning comes first. An empty list gives 5.
    EXPECT_EQ(Clocks::GetClosestHour({20, 9}), 20);
    calendar.SetLocal(engine::ticks::FromCivil({2026, 3, 1, 21, 0, 0}));
    EXPECT_EQ(Clocks::GetClosestHour({20, 9}), 9);
    EXPECT_EQ(Clocks::GetClosestHour({}), 5);

    // A missing key shows its marker without the values.
    Language::SetEntries({});
    EXPECT_EQ(Clocks::SecToTime(45), "#!#time_s#!#");
}

}  // namespace
