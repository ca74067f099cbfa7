/*
 * Checks how coroutine routines are started on a host behaviour, what lets them resume and what
 * ends them. A test starts lambda coroutines on the fixture's host, drives frames with
 * runtime.Step and compares the journal, counters or flags those lambdas wrote. At stamps a line
 * with the current frame, so an expected line such as "after@1" fixes both the order and the frame
 * of a resume. Captures live in the lambda object and not in the coroutine frame, so a capturing
 * lambda has to outlive its routine: some tests hold it in a local, others pass it through Keep.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTest.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/routine/Wait.h"

using namespace engine;

namespace {

// Adds nothing to Behaviour; a routine only needs some behaviour to belong to.
struct Host : Behaviour {};

// Notes its own destruction, to show that a routine's locals are destroyed.
struct Sentinel {
    // Belongs to the test and has to exist for as long as the routine holding this object can
    // still be ended.
    bool* destroyed;
    explicit Sentinel(bool* d) : destroyed(d) {}
    // Destroying a copy would set the flag while the routine's own local was still alive.
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() { *destroyed = true; }
};

class RoutineTest : public EngineTest {
protected:
    // Members are initialised in order of declaration, after the base fixture, so object has to
    // stay above host, which is made from it.
    Object* object = Object::Create("host");
    Host* host = object->AddComponent<Host>();

    // The frame number a line was written in.
    std::string At(const std::string& what) { return what + "@" + std::to_string(runtime.Time().FrameCount()); }
};

TEST_F(RoutineTest, BodyRunsAtOnceToItsFirstWait) {
    auto body = [&]() -> Routine {
        journal.Add(At("begin"));
        co_await Wait::NextFrame();
        journal.Add(At("after"));
    };
    // The body runs inside this call up to its first co_await, which is why "begin" carries frame
    // 0 before any Step.
    RoutineHandle h = host->StartRoutine(body());
    EXPECT_EQ(journal.lines, (Lines{"begin@0"}));
    EXPECT_TRUE(h.IsRunning());
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"begin@0", "after@1"}));
    EXPECT_FALSE(h.IsRunning());
    // An ended routine does not make its handle empty. An empty handle refers to no routine, as
    // after a refused start.
    EXPECT_FALSE(h.Empty());
}

TEST_F(RoutineTest, WaitsResumeOnTheFramesTheirTimeComesDue) {
    // A wait ends on the first frame at which the time passed reaches it. With frames of 1/3 s,
    // half a second is not reached at 0.333 but at 0.667, so 2 frames; 15 frames of 1/60 s make
    // 0.25 s. Zero and negative times still cost one frame.
    struct Case {
        const char* name;
        std::function<Wait()> wait;
        float delta;
        int frames;  // frames stepped after the start until it resumed
    } cases[] = {
        {"zero seconds", [] { return Wait::Seconds(0.0f); }, 0.1f, 1},
        {"negative seconds", [] { return Wait::Seconds(-1.0f); }, 0.1f, 1},
        {"next frame", [] { return Wait::NextFrame(); }, 0.1f, 1},
        {"one second in tenths", [] { return Wait::Seconds(1.0f); }, 0.1f, 10},
        {"half a second in thirds", [] { return Wait::Seconds(0.5f); }, 1.0f / 3.0f, 2},
        {"frames of 1/60", [] { return Wait::Seconds(0.25f); }, 1.0f / 60.0f, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool resumed = false;
        auto body = [&]() -> Routine {
            co_await c.wait();
            resumed = true;
        };
        runtime.Step(c.delta);  // start mid-run, not at frame 0
        host->StartRoutine(body());
        int frames = 0;
        // The limit turns a wait that never comes due into a failed comparison instead of an
        // endless loop.
        while (!resumed && frames < 1000) {
            runtime.Step(c.delta);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(RoutineTest, FrameTimeWaitFollowsTheTimeScaleAndRealTimeDoesNot) {
    double real = 0.0;
    // Real time is read from a local variable, so it passes only when the test moves it.
    runtime.Time().SetRealClock([&] { return real; });
    runtime.Time().SetTimeScale(0.5f);
    int scaledFrame = 0, realFrame = 0;
    host->StartRoutine(Keep([&]() -> Routine {
        co_await Wait::Seconds(1.0f);
        scaledFrame = static_cast<int>(runtime.Time().FrameCount());
    }));
    host->StartRoutine(Keep([&]() -> Routine {
        co_await Wait::RealSeconds(1.0f);
        realFrame = static_cast<int>(runtime.Time().FrameCount());
    }));
    // The scaled wait gains 0.25 * 0.5 = 0.125 s a frame and needs 8 frames for its second; the
    // real clock gains 0.25 s and needs 4. These fractions are exact in binary, so rounding cannot
    // shift the frame.
    for (int i = 0; i < 8; ++i) {
        // Moved before the Step, so that the frame already sees the new time; moved afterwards,
        // the real wait would end a frame later.
        real += 0.25;
        runtime.Step(0.25f);
    }
    EXPECT_EQ(realFrame, 4);
    EXPECT_EQ(scaledFrame, 8);
}

TEST_F(RoutineTest, DeactivatedHostEndsTheRoutineAndDestroysItsLocals) {
    bool destroyed = false, resumed = false;
    host->StartRoutine(Keep([&]() -> Routine {
        Sentinel local(&destroyed);
        co_await Wait::Seconds(0.5f);
        resumed = true;
    }));
    runtime.Step(0.1f);
    // The locals have to be gone when this call returns, with no Step in between.
    object->SetActive(false);
    EXPECT_TRUE(destroyed);
    object->SetActive(true);
    // Ten frames make a full second, twice the wait, so a routine that had merely been paused
    // would show itself here.
    for (int i = 0; i < 10; ++i)
        runtime.Step(0.1f);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, DestroyedHostEndsTheRoutineAndDestroysItsLocals) {
    bool destroyed = false, resumed = false;
    host->StartRoutine(Keep([&]() -> Routine {
        Sentinel local(&destroyed);
        co_await Wait::EndOfFrame();
        resumed = true;
    }));
    // From here on object and host dangle, so the checks below look only at the flags.
    DestroyNow(object);
    EXPECT_TRUE(destroyed);
    runtime.Step(0.1f);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, DisabledHostKeepsItsRoutinesButTheSafeStartRefusesIt) {
    int steps = 0;
    auto counter = [&]() -> Routine {
        while (true) {
            ++steps;
            co_await Wait::NextFrame();
        }
    };
    host->StartRoutine(counter());
    host->SetEnabled(false);
    runtime.Step(0.1f);
    // One step from the start itself and one from the frame in which the host was disabled.
    EXPECT_EQ(steps, 2);
    // Calling counter() only creates the routine; its body first runs when a host accepts it. The
    // refused starts therefore leave steps alone.
    EXPECT_TRUE(Behaviour::StartRoutineSafe(host, counter()).Empty());
    EXPECT_TRUE(Behaviour::StartRoutineSafe(nullptr, counter()).Empty());
    host->SetEnabled(true);
    object->SetActive(false);
    EXPECT_TRUE(Behaviour::StartRoutineSafe(host, counter()).Empty());
    object->SetActive(true);
    EXPECT_FALSE(Behaviour::StartRoutineSafe(host, counter()).Empty());
    // Deactivating the object ended the first counter, so the third step comes from the one
    // accepted safe start.
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithAnErrorLine) {
    LogCapture log;
    object->SetActive(false);
    bool ran = false;
    // A refusal shows as an empty handle and an error line, and the body does not run even as far
    // as its first wait.
    RoutineHandle h = host->StartRoutine(Keep([&]() -> Routine {
        ran = true;
        co_return;
    }));
    EXPECT_TRUE(h.Empty());
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Errors(), (Lines{"routine not started: its object is inactive"}));
    EXPECT_EQ(log.Lines()[0].context, "host");
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterEveryAfterFrameCallInTheOrderTheyBegan) {
    Object::Create("a")->AddComponent<Recorder>(journal, "a");
    Object::Create("b")->AddComponent<Recorder>(journal, "b");
    // The name is taken by value so that it lives in the coroutine frame; a reference to the
    // caller's temporary would dangle after the first wait.
    auto waiter = [&](std::string name) -> Routine {
        co_await Wait::EndOfFrame();
        journal.Add(At(name));
        co_await Wait::EndOfFrame();
        journal.Add(At(name));
    };
    // Gets the recorders' start-up lines out of the way before the journal is cleared. It uses up
    // frame 1, so the expected lines begin at frame 2.
    runtime.Step(0.1f);
    journal.Clear();
    host->StartRoutine(waiter("second"));
    host->StartRoutine(waiter("first"));
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    // The second wait begins while end-of-frame waits are being resumed, and it must hold until
    // the next frame instead of resuming in the same pass.
    EXPECT_EQ(journal.lines, (Lines{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "second@2", "first@2",
                                    "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "second@3", "first@3"}));
}

TEST_F(RoutineTest, WaitForAnotherRoutineResumesRightAfterItEnds) {
    // Starts in frame 0, passes its first wait in frame 1 and ends in frame 2. The outer routine
    // must resume within that same Step.
    RoutineHandle inner = host->StartRoutine(Keep([&]() -> Routine {
        co_await Wait::NextFrame();
        co_await Wait::NextFrame();
        journal.Add(At("inner done"));
    }));
    host->StartRoutine(Keep([&, inner]() -> Routine {
        co_await inner;
        journal.Add(At("outer resumed"));
        // An ended routine and an empty handle do not wait at all.
        co_await inner;
        co_await Wait::For(RoutineHandle());
        journal.Add(At("no wait"));
    }));
    for (int i = 0; i < 3; ++i)
        runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"inner done@2", "outer resumed@2", "no wait@2"}));
}

TEST_F(RoutineTest, WaitForAStoppedRoutineAlsoResumes) {
    RoutineHandle inner = host->StartRoutine(Keep([]() -> Routine {
        while (true)
            co_await Wait::NextFrame();
    }));
    host->StartRoutine(Keep([&, inner]() -> Routine {
        co_await inner;
        journal.Add(At("outer resumed"));
    }));
    runtime.Step(0.1f);
    EXPECT_TRUE(host->StopRoutine(inner));
    // The routine has already ended, so a second stop finds nothing to do and says so.
    EXPECT_FALSE(host->StopRoutine(inner));
    runtime.Step(0.1f);
    // The stop falls between frames 1 and 2. The waiter resumes in the Step that follows and not
    // inside StopRoutine, hence @2.
    EXPECT_EQ(journal.lines, (Lines{"outer resumed@2"}));
}

TEST_F(RoutineTest, ConditionWaitsAreLookedAtFromTheNextFrame) {
    // True before the wait begins, yet the routine does not pass straight through: "until" is
    // stamped with frame 1, not 0.
    bool flag = true;
    host->StartRoutine(Keep([&]() -> Routine {
        co_await Wait::Until([&] { return flag; });
        journal.Add(At("until"));
        flag = false;
        co_await Wait::While([&] { return !flag; });
        journal.Add(At("while"));
    }));
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    // Frame 2 still found the While condition holding, so the routine slept on; with the flag set
    // now, frame 3 lets it go.
    flag = true;
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"until@1", "while@3"}));
}

TEST_F(RoutineTest, StopByNameByHandleAndAll) {
    int a = 0, b = 0, c = 0;
    // Without captures the lambda need not be kept alive. The counter comes in by reference, so it
    // has to outlive the routine.
    auto loop = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await Wait::NextFrame();
        }
    };
    host->StartRoutine("blink", loop(a));
    RoutineHandle hb = host->StartRoutine(loop(b));
    host->StartRoutine("blink", loop(c));
    runtime.Step(0.1f);
    // A name may be shared, and this stops both routines called "blink". They counted once at the
    // start and once in frame 1, while the unnamed one goes on to 3.
    host->StopRoutine("blink");
    runtime.Step(0.1f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(hb.IsRunning());
    // A handle is only stopped by its own host.
    Host* other = Object::Create("other")->AddComponent<Host>();
    EXPECT_FALSE(other->StopRoutine(hb));
    host->StopAllRoutines();
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    bool destroyed = false, after = false, beforeWait = false;
    RoutineHandle self;
    self = host->StartRoutine(Keep([&]() -> Routine {
        Sentinel local(&destroyed);
        co_await Wait::NextFrame();
        // This comes from inside the running routine, which is not cut off in mid-step: it goes on
        // to its next co_await and ends there, destroying its locals.
        object->SetActive(false);
        beforeWait = true;
        co_await Wait::NextFrame();
        after = true;
    }));
    runtime.Step(0.1f);
    EXPECT_TRUE(beforeWait);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(self.IsRunning());
    object->SetActive(true);
    runtime.Step(0.1f);
    EXPECT_FALSE(after);
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnHostEndsAtItsNextWait) {
    bool destroyed = false, after = false;
    // The raw host pointer is useless once the object is destroyed; the handle turns null and can
    // still be asked.
    Ref<Host> ref = host;
    host->StartRoutine(Keep([&]() -> Routine {
        Sentinel local(&destroyed);
        co_await Wait::NextFrame();
        DestroyNow(object);
        co_await Wait::NextFrame();
        after = true;
    }));
    runtime.Step(0.1f);
    EXPECT_EQ(ref, nullptr);
    EXPECT_TRUE(destroyed);
    runtime.Step(0.1f);
    EXPECT_FALSE(after);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, FailingStepIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    int ticks = 0;
    host->StartRoutine(Keep([&]() -> Routine {
        while (true) {
            ++ticks;
            co_await Wait::NextFrame();
        }
    }));
    // The name given here appears in the error line; for a routine started without one the line
    // leaves it out.
    RoutineHandle bad = host->StartRoutine("loader", Keep([&]() -> Routine {
                                               co_await Wait::NextFrame();
                                               throw std::runtime_error("no file");
                                           }));
    // Here the condition throws, not the body. It is first looked at in frame 1, and its failure
    // ends the routine that waits on it.
    host->StartRoutine(
        Keep([&]() -> Routine { co_await Wait::Until([]() -> bool { throw std::runtime_error("bad condition"); }); }));
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_FALSE(bad.IsRunning());
    // One tick at the start and one in each of the two frames: the failures neither reach the
    // caller of Step nor hold up the other routine.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log.Errors(), (Lines{"routine loader failed: no file", "routine failed: bad condition"}));
}

TEST_F(RoutineTest, ReusedWaitMeasuresFromEachAwait) {
    std::vector<int64_t> frames;
    host->StartRoutine(Keep([&]() -> Routine {
        // One Wait object serves three awaits. Were the second counted from its creation, the
        // later awaits would already be due; counted from each await, frames of 0.5 s give 2, 4
        // and 6.
        Wait second = Wait::Seconds(1.0f);
        for (int i = 0; i < 3; ++i) {
            co_await second;
            frames.push_back(runtime.Time().FrameCount());
        }
    }));
    for (int i = 0; i < 7; ++i)
        runtime.Step(0.5f);
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 4, 6}));
}

TEST_F(RoutineTest, SignalResumesItsWaitersInOrder) {
    RoutineSignal physicsStep;
    auto waiter = [&](std::string name) -> Routine {
        co_await Wait::On(physicsStep);
        journal.Add(name);
        co_await Wait::On(physicsStep);
        journal.Add(name + " again");
    };
    host->StartRoutine(waiter("x"));
    host->StartRoutine(waiter("y"));
    // Fire resumes the waiters inside the call, with no Step needed. A routine that waits on the
    // signal again during a Fire is left for the next one.
    physicsStep.Fire();
    EXPECT_EQ(journal.lines, (Lines{"x", "y"}));
    physicsStep.Fire();
    EXPECT_EQ(journal.lines, (Lines{"x", "y", "x again", "y again"}));
}

// Timed waits are kept apart from the waits looked at every frame, yet all that fall due in one frame resume in
// the order they began waiting, whichever kind and whatever time each asked for.
TEST_F(RoutineTest, WaitsOfEveryKindDueInOneFrameResumeInTheOrderTheyBegan) {
    double real = 0.0;
    runtime.Time().SetRealClock([&] { return real; });
    bool open = false;
    auto waiter = [&](std::string name, std::function<Wait()> wait) -> Routine {
        co_await wait();
        journal.Add(At(name));
    };
    host->StartRoutine(waiter("late seconds", [] { return Wait::Seconds(0.3f); }));
    host->StartRoutine(waiter("condition", [&] { return Wait::Until([&] { return open; }); }));
    host->StartRoutine(waiter("real", [] { return Wait::RealSeconds(0.2f); }));
    host->StartRoutine(waiter("early seconds", [] { return Wait::Seconds(0.1f); }));
    host->StartRoutine(waiter("zero seconds", [] { return Wait::Seconds(0.0f); }));
    // After 0.05 s only the zero wait is due; the real clock still stands at 0.
    runtime.Step(0.05f);
    EXPECT_EQ(journal.lines, (Lines{"zero seconds@1"}));
    open = true;
    real = 1.0;
    // Makes the four remaining waits due together. The 0.3 s wait began before the 0.1 s one and
    // so resumes first, although its time came later.
    runtime.Step(1.0f);
    EXPECT_EQ(journal.lines, (Lines{"zero seconds@1", "late seconds@2", "condition@2", "real@2", "early seconds@2"}));
}

// A routine stopped while it sleeps is gone at once, and so is its host's hold on it; the ones still asleep wake
// on time however many were started and stopped meanwhile.
TEST_F(RoutineTest, StoppedSleepersLeaveTheOthersOnTime) {
    int woke = 0;
    auto sleeper = [&](float seconds) -> Routine {
        co_await Wait::Seconds(seconds);
        ++woke;
    };
    host->StartRoutine(sleeper(1.0f));
    // The stopped sleepers had asked for 0.5 to 6.5 s. Those of 0.5 s would wake before the
    // survivor and raise the count during the nine frames below.
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(RoutineScheduler::Stop(host->StartRoutine(sleeper(0.5f + static_cast<float>(i % 7)))));
    EXPECT_EQ(runtime.Routines().RunningCount(), 1u);
    for (int i = 0; i < 9; ++i)
        runtime.Step(0.1f);
    EXPECT_EQ(woke, 0);
    // The tenth frame of 0.1 s completes the survivor's second.
    runtime.Step(0.1f);
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
    // Ten more seconds go past the longest stopped wait, so a sleeper left behind would have woken
    // by now.
    for (int i = 0; i < 100; ++i)
        runtime.Step(0.1f);
    EXPECT_EQ(woke, 1);
}

}  // namespace
