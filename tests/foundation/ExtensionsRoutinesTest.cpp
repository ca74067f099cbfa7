/*
 * Exercises the delayed calls and stored routines of Extensions in an engine that moves by hand:
 * frame time passes through runtime.Step, and the calendar moves through calendar.AdvanceSeconds.
 * The fixture puts a Clocks component and a separate Host into the runtime, and the tests hand
 * count to the code under test so that calls shows whether and when it ran. Frame delays are
 * measured by the deltas given to Step, while clock delays follow the calendar and still need
 * frames to be noticed. Log captures show that a dropped call is silent and a throwing one is
 * reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/CalendarClock.h"
#include "foundation/Clocks.h"
#include "foundation/Extensions.h"

namespace {

// Adds nothing to Behaviour; the tests just need a concrete component that can own routines.
struct Host : engine::Behaviour {};

class TimedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        clockObject = engine::Object::Create("Clocks");
        clockObject->AddComponent<Clocks>();
        object = engine::Object::Create("Host");
        host = object->AddComponent<Host>();
    }

    // Runs frames of `delta` until the count of calls changes or `limit` seconds of frame time have passed;
    // answers the frame time spent.
    float RunUntilCalled(float delta, float limit) {
        float spent = 0;
        // Comparing with the starting count instead of zero lets this be used after earlier calls.
        const int before = calls;
        // The limit is tested before each step, so the answer can pass it by up to one delta.
        // Without it, a call that never came would loop for ever.
        while (calls == before && spent < limit) {
            runtime.Step(delta);
            spent += delta;
        }
        return spent;
    }

    // Declaration order matters: the scope refers to the calendar and the runtime comes after
    // both, so on destruction the runtime goes first, while the calendar is still installed.
    engine::ManualCalendarClock calendar{engine::ticks::FromCivil({2026, 3, 1, 12, 0, 0})};
    engine::ClockScope clockScope{calendar};
    engine::Runtime runtime;
    engine::Object* clockObject = nullptr;
    engine::Object* object = nullptr;
    Host* host = nullptr;
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(TimedCallTest, ZeroSecondsRunsOnTheNextFrameNeverInsideTheRequest) {
    // A negative delay behaves as zero does: not called during the request, called on the next
    // step.
    for (float seconds : {0.0f, -1.0f}) {
        calls = 0;
        EXPECT_TRUE(Extensions::CallTimeout(host, count, seconds));
        EXPECT_EQ(calls, 0);
        runtime.Step(0.016f);
        EXPECT_EQ(calls, 1);
        // One more frame shows that the call is not repeated.
        runtime.Step(0.016f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TimedCallTest, WaitsTheSecondsOfFrameTime) {
    Extensions::CallTimeout(host, count, 0.5f);
    // 0.3 is short of the 0.5 second delay; the second step brings the sum to 0.6 and the call is
    // made.
    runtime.Step(0.3f);
    EXPECT_EQ(calls, 0);
    runtime.Step(0.3f);
    EXPECT_EQ(calls, 1);
    // An absent call is allowed and simply ends the routine.
    EXPECT_TRUE(Extensions::CallTimeout(host, nullptr, 0.1f));
    runtime.Step(0.2f);
}

TEST_F(TimedCallTest, AHostThatCannotRunRoutinesGivesNoneAndNeverCalls) {
    // Declared outside the block so that the reference outlives the component it names.
    engine::Ref<engine::Behaviour> destroyed;
    {
        engine::Object* gone = engine::Object::Create("Gone");
        destroyed = gone->AddComponent<Host>();
        engine::DestroyNow(gone);
    }
    engine::Object* inactive = engine::Object::Create("Inactive");
    Host* inactiveHost = inactive->AddComponent<Host>();
    inactive->SetActive(false);
    engine::Object* disabled = engine::Object::Create("Disabled");
    Host* disabledHost = disabled->AddComponent<Host>();
    disabledHost->SetEnabled(false);

    engine::LogCapture log;
    for (const engine::Ref<engine::Behaviour>& h :
         {engine::Ref<engine::Behaviour>(), destroyed, engine::Ref<engine::Behaviour>(inactiveHost),
          engine::Ref<engine::Behaviour>(disabledHost)}) {
        EXPECT_FALSE(Extensions::CallTimeout(h, count, 0.0f));
        EXPECT_FALSE(Extensions::CallTimeoutByClock(h, count, 0.0f));
    }
    // Zero delays would fall due on the first frame, so three steps would expose a routine that
    // had been started anyway.
    for (int i = 0; i < 3; ++i)
        runtime.Step(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimedCallTest, DeactivatingTheHostDropsThePendingCall) {
    engine::LogCapture log;
    Extensions::CallTimeout(host, count, 5.0f);
    runtime.Step(0.016f);
    object->SetActive(false);
    for (int i = 0; i < 10; ++i)
        runtime.Step(1.0f);
    // Becoming active again must not revive the routine; another ten seconds go well past the five
    // second delay.
    object->SetActive(true);
    for (int i = 0; i < 10; ++i)
        runtime.Step(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimedCallTest, DestroyingTheHostDropsThePendingCall) {
    Extensions::CallTimeoutByClock(host, count, 1.0f);
    runtime.Step(0.016f);
    engine::DestroyNow(object);
    // Puts the clock far beyond the one second delay, so a surviving routine would be due during
    // the steps below.
    calendar.AdvanceSeconds(10);
    for (int i = 0; i < 5; ++i)
        runtime.Step(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimedCallTest, ClockCallRunsWithinASecondAfterTheClockJumps) {
    runtime.Step(0.016f);
    Extensions::CallTimeoutByClock(host, count, 10.0f);
    // Frame time alone does not move the game clock.
    for (int i = 0; i < 20; ++i)
        runtime.Step(1.0f);
    EXPECT_EQ(calls, 0);
    calendar.AdvanceSeconds(60);  // the application was paused for a minute
    // Steps of 0.1 measure how much frame time goes by before the routine notices the jump.
    const float spent = RunUntilCalled(0.1f, 5.0f);
    EXPECT_EQ(calls, 1);
    // The small allowance covers the rounding from adding 0.1f repeatedly.
    EXPECT_LE(spent, 1.0f + 1e-4f);
}

TEST_F(TimedCallTest, ClockCallCountsWholeSecondsOfTheClock) {
    // Fractions of a delay are dropped: 2.9 needs two advances of the clock's second, while 0.5
    // needs none and runs on the first frame, like zero and negative delays.
    struct Case {
        float seconds;
        int changesOfSecond;  // how many times the clock's second must advance before the call
    } cases[] = {{2.9f, 2}, {1.0f, 1}, {0.5f, 0}, {0.0f, 0}, {-3.0f, 0}};
    for (const auto& c : cases) {
        calls = 0;
        runtime.Step(0.016f);
        Extensions::CallTimeoutByClock(host, count, c.seconds);
        EXPECT_EQ(calls, 0) << c.seconds;
        runtime.Step(0.016f);  // the first frame is always waited
        int advanced = 0;
        // The bound of 5 is above the largest expected count, so a call that never comes fails the
        // checks below instead of hanging the test.
        while (calls == 0 && advanced < 5) {
            calendar.AdvanceSeconds(1);
            ++advanced;
            // A whole second of frame time for each advance gives the routine time to look at the
            // clock again.
            runtime.Step(1.0f);
        }
        EXPECT_EQ(calls, 1) << c.seconds;
        EXPECT_EQ(advanced, c.changesOfSecond) << c.seconds;
    }
}

TEST_F(TimedCallTest, ClocksFollowsTheCalendarEachFrame) {
    runtime.Step(0.016f);
    EXPECT_EQ(Clocks::time, calendar.LocalTicks() / engine::ticks::kPerSecond);
    calendar.AdvanceSeconds(3.5);
    runtime.Step(0.016f);
    EXPECT_EQ(Clocks::time, calendar.LocalTicks() / engine::ticks::kPerSecond);
}

TEST_F(TimedCallTest, StopCoroutineClearsOnlyASetField) {
    engine::RoutineHandle field;
    // With nothing stored there is nothing to stop, so the answer is false and the field stays
    // empty.
    EXPECT_FALSE(Extensions::StopCoroutine(*host, field));
    EXPECT_TRUE(field.Empty());

    Extensions::StartCoroutine(*host, Extensions::Caller(count, 1.0f), field);
    EXPECT_FALSE(field.Empty());
    EXPECT_TRUE(Extensions::StopCoroutine(*host, field));
    EXPECT_TRUE(field.Empty());
    for (int i = 0; i < 3; ++i)
        runtime.Step(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimedCallTest, StartCoroutineReplacesTheStoredRoutine) {
    engine::RoutineHandle field;
    int second = 0;
    Extensions::StartCoroutine(*host, Extensions::Caller(count, 0.5f), field);
    // Copied because the next start overwrites field with the second routine's handle.
    const engine::RoutineHandle first = field;
    Extensions::StartCoroutine(*host, Extensions::Caller([&second] { ++second; }, 0.5f), field);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_NE(field, first);
    for (int i = 0; i < 3; ++i)
        runtime.Step(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TimedCallTest, RoutinesAreMadeWithoutStartingAndStartWithTheirFirstStep) {
    {
        // Both routines are dropped at the end of the block without being started, so their call
        // must not run in the step after it.
        engine::Routine unused = Extensions::Caller(count, 0.0f);
        engine::Routine unusedClock = Extensions::CallerClock(count, 0.0f);
    }
    runtime.Step(0.016f);
    EXPECT_EQ(calls, 0);

    bool firstStep = false;
    // Kept in a variable because a coroutine lambda reads its captures through the closure object,
    // which has to be alive whenever the body uses them.
    auto routine = [&firstStep]() -> engine::Routine {
        firstStep = true;
        co_await engine::Wait::NextFrame();
    };
    EXPECT_TRUE(Extensions::StartCoroutineSafe(host, routine()));
    // No frame has been stepped since the start, so starting itself runs the body up to its first
    // co_await.
    EXPECT_TRUE(firstStep);
}

TEST_F(TimedCallTest, AFailingCallEndsOnlyItsOwnRoutine) {
    engine::LogCapture log;
    // Both calls are due on the same step, so count running shows that the exception did not spoil
    // the frame for other routines.
    Extensions::CallTimeout(
        host, [] { throw std::runtime_error("broken call"); }, 0.0f);
    Extensions::CallTimeout(host, count, 0.0f);
    runtime.Step(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("broken call"));
}

}  // namespace
