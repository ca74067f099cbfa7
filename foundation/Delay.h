#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/EnumInfo.h"

// The one place where work from other threads enters the main thread, and the host of routines for code that
// is not a behaviour itself. Lives on a scene object for the whole run; the instance is `Queue` once it woke.
//
// `Call` works from any thread and from the first use of the class; everything else needs the instance and
// the main thread, and before the instance woke it writes an error line and starts nothing.
class Delay : public engine::Behaviour {
public:
    enum class Priority : int32_t {
        Minimum = -3,
        VeryLow = -2,
        Low = -1,
        Normal = 0,
        High = 1,
        VeryHigh = 2,
        Maximum = 3,
    };

    // Something a queued action waits for. A condition is watched (Subscribe) while at least one queued
    // element uses it, and calls CallConditionModified whenever it may have come to hold.
    class Condition {
    public:
        virtual ~Condition() = default;
        virtual bool IsValid() const = 0;
        virtual void Subscribe() = 0;
        virtual void Unsubscribe() = 0;

        // The conditions of an element queued without any; empty unless the game adds some.
        static std::vector<std::shared_ptr<Condition>> Defaults;

    protected:
        // Asks the queue to look again.
        void CallConditionModified();
    };
    using ConditionList = std::vector<std::shared_ptr<Condition>>;

    struct QueueElem {
        const void* Owner = nullptr;  // compared by identity; a new element of an owner replaces its old one
        Delay::ConditionList Conditions;
        std::function<void()> Act;
        Delay::Priority Priority = Delay::Priority::Normal;
    };

    static engine::Ref<Delay> Queue;

    // Posts the action to run in the next frame's step, on the main thread. The last posted runs first.
    static void Call(std::function<void()> _event);
    // Runs the action on the main thread after that many seconds of frame time, or after one frame when the
    // seconds are not above 0; never within this call.
    static void CallIn(std::function<void()> _event, float _seconds);
    // Starts a routine on the instance, so plain classes can run routines. Empty before the instance woke.
    static engine::RoutineHandle Coroutine(engine::Routine _routine);

    // The gated queue: each action runs, 0.05 s after something changed, as soon as all of its conditions
    // hold; higher priorities first, and first come first within a priority.
    static void CallInQueue(const void* _owner, std::function<void()> _action, ConditionList _conditions,
                            Priority _priority = Priority::Normal);
    static void CallInQueue(const void* _owner, std::function<void()> _action, Priority _priority = Priority::Normal);
    static void CallInQueue(std::function<void()> _action, ConditionList _conditions,
                            Priority _priority = Priority::Normal);
    static void CallInQueue(std::function<void()> _action, Priority _priority = Priority::Normal);
    static bool RemoveFromQueue(int32_t _index);
    static bool RemoveFromQueue(const void* _owner);
    static bool IsQueued(const void* _owner);
    static bool IsEmpty();
    // Whether some queued element waits for a condition that does not hold.
    static bool IsWaitingForCall();
    // Whether every condition holds; an empty list holds.
    static bool CheckQueueValid(const ConditionList& _conditions);
    static bool CheckQueueValid(const ConditionList* _conditions);
    static bool CheckQueueValid();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Usage {
        std::shared_ptr<Condition> condition;
        int32_t count = 0;
    };

    // The instance, or nothing with an error line naming what was asked of it too early.
    static Delay* Instance(const char* operation);
    static void RunCalls();
    static engine::Routine CallInRoutine(std::function<void()> event, float seconds);

    void Enqueue(const void* owner, std::function<void()> action, ConditionList conditions, Priority priority);
    bool RemoveAt(size_t index);
    void Release(const std::shared_ptr<Condition>& condition);
    void CheckQueue();
    engine::Routine CheckQueueRoutine();

    static std::mutex callsLock;
    static std::vector<std::function<void()>> calls;  // guarded by callsLock
    static std::atomic<bool> gotCalls;                // read without the lock by the per-frame step
    static std::vector<std::function<void()>> running;

    std::vector<QueueElem> queue;
    std::vector<Usage> conditionUsages;
    engine::RoutineHandle checkerRoutine;
};

ENUM_NAMES(Delay::Priority, Minimum, VeryLow, Low, Normal, High, VeryHigh, Maximum)
