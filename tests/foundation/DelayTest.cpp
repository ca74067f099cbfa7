/*
 * Drives the dispatcher that runs posted, timed and queued actions, by stepping a runtime frame by
 * frame and comparing the names the actions leave in a record. Posted actions run on the next
 * step, timed ones after enough frame time, and queued ones after a short check delay, by priority
 * and once their conditions hold. The fixture puts a dispatcher in the scene first, because calls
 * made without one are refused with an error, as the last test shows. Failures thrown by actions
 * are expected in the log and must not stop other actions.
 */
#include "foundation/Delay.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

constexpr float kFrame = 0.016f;

// A scene with the dispatcher on it, and a record of what ran.
class DelayTest : public ::testing::Test {
protected:
    // Delay's static calls need this component in the scene before a test makes them.
    void SetUp() override { engine::Object::Create("Delay")->AddComponent<Delay>(); }

    // The name is captured by value because the action runs frames later, when the argument is
    // gone. The captured fixture lives until the test ends.
    std::function<void()> Record(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    engine::Runtime runtime;
    std::vector<std::string> ran;
};

// A condition a test switches by hand, counting how often the queue watches it.
class Switch : public Delay::Condition {
public:
    bool on = false;
    int subscribed = 0;
    int unsubscribed = 0;
    bool IsValid() const override { return on; }
    void Subscribe() override { ++subscribed; }
    void Unsubscribe() override { ++unsubscribed; }
    // The state changes before the notification, so whoever reacts to it by asking IsValid()
    // already sees the new answer.
    void TurnOn() {
        on = true;
        CallConditionModified();
    }
};

TEST_F(DelayTest, ActionsPostedFromAnotherThreadRunNextFrameLastFirst) {
    std::thread worker([this] {
        for (const char* name : {"A", "B", "C"})
            Delay::Call(Record(name));
    });
    // Joining first makes sure the three posts are complete, so the empty record shows that
    // posting runs nothing on the worker thread itself.
    worker.join();
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "A"}));
    // A second frame adds nothing: the actions were removed when they ran.
    Frames(1);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(DelayTest, AnActionThatPostsAgainRunsItsPostNextFrame) {
    Delay::Call([this] {
        ran.push_back("first");
        Delay::Call(Record("second"));
    });
    // The post made while actions are running is left for the following step, so an action that
    // keeps posting itself cannot hold up a frame forever.
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DelayTest, AFailingActionIsLoggedAndTheRestStillRunOnce) {
    engine::LogCapture log;
    Delay::Call(Record("A"));
    Delay::Call([this] {
        ran.push_back("B");
        throw std::runtime_error("no such farm");
    });
    Delay::Call(Record("C"));
    Frames(1);
    // Posts run last first, so C runs before the failing B and A after it; the exception costs
    // neither its turn.
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "A posted action failed: std::runtime_error: no such farm");
    Frames(1);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(DelayTest, CallInRunsOnALaterFrameEvenForNoTime) {
    // Zero and negative delays are accepted, but neither may run the action inside the call
    // itself.
    for (float seconds : {0.0f, -2.0f}) {
        ran.clear();
        Delay::CallIn(Record("late"), seconds);
        EXPECT_TRUE(ran.empty()) << seconds;
        Frames(3);
        EXPECT_EQ(ran, (std::vector<std::string>{"late"})) << seconds;
    }
}

TEST_F(DelayTest, CallInWaitsTheSecondsOfFrameTime) {
    Delay::CallIn(Record("late"), 0.5f);
    Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ran.empty());
    // Ten more frames bring the total to 30 x 0.02 = 0.6 s, past the 0.5 s asked for.
    Frames(10, 0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"late"}));
}

TEST_F(DelayTest, CoroutineRunsOnTheDispatcher) {
    struct Steps {
        // A static function taking the record by reference keeps the coroutine free of lambda
        // captures, which would be gone after the suspension if the lambda was a temporary. The
        // record itself belongs to the fixture.
        static engine::Routine Run(std::vector<std::string>& out) {
            out.push_back("begun");
            co_await engine::Wait::NextFrame();
            out.push_back("resumed");
        }
    };
    EXPECT_TRUE(Delay::Coroutine(Steps::Run(ran)).IsRunning());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"begun", "resumed"}));
}

TEST_F(DelayTest, QueuedActionsRunByPriorityAfterTheCheckDelay) {
    Delay::CallInQueue(Record("A"), Delay::Priority::Normal);
    Delay::CallInQueue(Record("B"), Delay::Priority::High);
    Delay::CallInQueue(Record("C"));
    Delay::CallInQueue(Record("D"), Delay::Priority::Minimum);
    Frames(2);  // 0.032 s
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(Delay::IsEmpty());
    // Five frames make 0.080 s, enough for the check to run the whole queue. Added as A, B, C, D,
    // the actions come out as B, A, C, D: High goes first, Minimum last, and C with the default
    // priority stays behind A.
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "A", "C", "D"}));
    EXPECT_TRUE(Delay::IsEmpty());
}

TEST_F(DelayTest, AnOwnersNewElementReplacesItsOldOne) {
    // The owners are plain ints whose addresses serve as identity; their values play no part.
    int owner = 0;
    int other = 0;
    Delay::CallInQueue(&owner, Record("first"));
    Delay::CallInQueue(&other, Record("other"));
    Delay::CallInQueue(&owner, Record("second"));
    EXPECT_TRUE(Delay::IsQueued(&owner));
    Frames(5);
    // The replacement does not inherit the old place: "second" runs behind "other", which was
    // queued before it.
    EXPECT_EQ(ran, (std::vector<std::string>{"other", "second"}));
    EXPECT_FALSE(Delay::IsQueued(&owner));
}

TEST_F(DelayTest, AWaitingElementStaysWhileThoseBehindItRun) {
    auto gate = std::make_shared<Switch>();
    Delay::CallInQueue(Record("gated"), {gate}, Delay::Priority::High);
    Delay::CallInQueue(Record("free"));
    // Watching starts when the element is queued, before any frame has run.
    EXPECT_EQ(gate->subscribed, 1);
    Frames(5);
    // The gated element has the higher priority and is reached first, but a closed condition makes
    // the queue pass over it instead of blocking.
    EXPECT_EQ(ran, (std::vector<std::string>{"free"}));
    EXPECT_TRUE(Delay::IsWaitingForCall());
    EXPECT_EQ(gate->unsubscribed, 0);

    gate->TurnOn();
    Frames(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"free", "gated"}));
    EXPECT_FALSE(Delay::IsWaitingForCall());
    EXPECT_EQ(gate->unsubscribed, 1);
}

TEST_F(DelayTest, AConditionIsWatchedOnceWhileAnyElementUsesIt) {
    auto gate = std::make_shared<Switch>();
    int a = 0;
    int b = 0;
    Delay::CallInQueue(&a, Record("a"), {gate});
    Delay::CallInQueue(&b, Record("b"), {gate});
    EXPECT_EQ(gate->subscribed, 1);
    EXPECT_TRUE(Delay::RemoveFromQueue(&a));
    // Element b still uses the shared condition, so removing a must not stop the watching; that
    // happens when b goes too.
    EXPECT_EQ(gate->unsubscribed, 0);
    // An index outside the queue, above or below, is answered with false. Index 0 is now b, since
    // a has been removed.
    EXPECT_FALSE(Delay::RemoveFromQueue(5));
    EXPECT_FALSE(Delay::RemoveFromQueue(-1));
    EXPECT_TRUE(Delay::RemoveFromQueue(0));
    EXPECT_EQ(gate->unsubscribed, 1);
    EXPECT_TRUE(Delay::IsEmpty());
}

TEST_F(DelayTest, AFailingQueuedActionDoesNotStopLaterChecks) {
    engine::LogCapture log;
    Delay::CallInQueue([] { throw std::runtime_error("broken window"); });
    Delay::CallInQueue(Record("after"));
    Frames(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "A queued action failed: std::runtime_error: broken window");

    // A fresh element shows that the checks go on after the failure.
    Delay::CallInQueue(Record("later"));
    Frames(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "later"}));
}

TEST_F(DelayTest, CheckQueueValidTestsEveryCondition) {
    auto on = std::make_shared<Switch>();
    on->on = true;
    auto off = std::make_shared<Switch>();
    // An empty list has nothing that could fail and counts as valid, and so does a null one.
    EXPECT_TRUE(Delay::CheckQueueValid(Delay::ConditionList{}));
    EXPECT_TRUE(Delay::CheckQueueValid(Delay::ConditionList{on}));
    EXPECT_FALSE(Delay::CheckQueueValid(Delay::ConditionList{on, off}));
    EXPECT_TRUE(Delay::CheckQueueValid(nullptr));
    EXPECT_TRUE(Delay::CheckQueueValid());
}

// No fixture here, so there is no dispatcher. Each of the three calls logs one error and drops its
// work: the record stays false even after a step, and the coroutine handle comes back empty.
TEST(DelayBeforeWakeTest, StartsNothingAndSaysSo) {
    engine::Runtime runtime;
    engine::LogCapture log;
    bool ran = false;
    Delay::CallIn([&ran] { ran = true; }, 0);
    EXPECT_TRUE(Delay::Coroutine(engine::Routine()).Empty());
    Delay::CallInQueue([&ran] { ran = true; });
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(Delay::IsEmpty());
    runtime.Step(kFrame);
    EXPECT_FALSE(ran);
}

}  // namespace
