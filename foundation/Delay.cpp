/*
 * Runs posted, timed and condition-gated actions. Call appends to a locked list, which Update
 * swaps out and runs; CallIn waits in a routine and then hands its action to Call. CallInQueue
 * keeps elements sorted by priority and counts the uses of each condition, so that a condition is
 * subscribed once. Each enqueue or reported condition change requests a delayed check, which
 * removes and runs the elements whose conditions hold. The gated queue has no lock, so it must
 * stay on one thread.
 */
#include "foundation/Delay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsCallbacks.h"

REGISTER_CLASS(Delay, engine::Behaviour)

namespace {
constexpr size_t kCallsRoom = 10;
constexpr float kCheckDelay = 0.05f;

// Both lists start with this room because they trade buffers at each swap, and clearing a vector
// keeps its capacity.
std::vector<std::function<void()>> MakeCalls() {
    std::vector<std::function<void()>> list;
    list.reserve(kCallsRoom);
    return list;
}
}  // namespace

engine::Ref<Delay> Delay::Queue;
std::vector<std::shared_ptr<Delay::Condition>> Delay::Condition::Defaults;
std::mutex Delay::callsLock;
std::vector<std::function<void()>> Delay::calls = MakeCalls();
std::atomic<bool> Delay::gotCalls{false};
std::vector<std::function<void()>> Delay::running = MakeCalls();

void Delay::Awake() {
    Queue = this;
}

void Delay::Update() {
    RunCalls();
}

Delay* Delay::Instance(const char* operation) {
    Delay* instance = Queue.Get();
    if (!instance)
        engine::Log::Error(std::string("Delay.") + operation + " before the dispatcher woke; nothing started");
    return instance;
}

// ---- posted actions ----

void Delay::Call(std::function<void()> _event) {
    std::lock_guard lock(callsLock);
    calls.push_back(std::move(_event));
    // Set under the same lock that RunCalls holds to clear it, so a post cannot slip in between
    // the swap and the clear and go unnoticed.
    gotCalls.store(true, std::memory_order_release);
}

void Delay::RunCalls() {
    // Frames without posts skip the lock. A post that arrives just after this test leaves the flag
    // set for the next frame.
    if (!gotCalls.load(std::memory_order_acquire)) return;
    // The list is swapped out and walked outside the lock: an action that posts again must not wait for a lock
    // its own thread holds, and a worker posting meanwhile is not held up by the walk. What is posted during the
    // walk lands in the fresh list and runs next frame.
    {
        std::lock_guard lock(callsLock);
        running.swap(calls);
        gotCalls.store(false, std::memory_order_release);
    }
    // Testing before decrementing keeps the unsigned index from wrapping: three actions run as 2,
    // 1, 0, and an empty list runs none.
    for (size_t i = running.size(); i-- > 0;) {
        // Taken out before it runs, so a failing action cannot come back every frame and block the rest.
        std::function<void()> action = std::move(running[i]);
        if (!action) continue;
        try {
            action();
        } catch (...) {
            engine::Log::Error("A posted action failed: " + ExtensionsCallbacks::CurrentExceptionText());
        }
    }
    // Only moved-from shells remain; clearing them means the next swap gives posters an empty
    // list.
    running.clear();
}

// ---- timed calls and routines ----

void Delay::CallIn(std::function<void()> _event, float _seconds) {
    if (Delay* instance = Instance("CallIn")) instance->StartRoutine(CallInRoutine(std::move(_event), _seconds));
}

// The parameters are taken by value because the coroutine outlives the call that started it.
engine::Routine Delay::CallInRoutine(std::function<void()> event, float seconds) {
    if (seconds > 0)
        co_await engine::Wait::Seconds(seconds);
    else
        co_await engine::Wait::NextFrame();
    // Going through Call makes the action run inside RunCalls, where an exception is caught and
    // logged.
    Call([event = std::move(event)] {
        if (event) event();
    });
}

engine::RoutineHandle Delay::Coroutine(engine::Routine _routine) {
    Delay* instance = Instance("Coroutine");
    return instance ? instance->StartRoutine(std::move(_routine)) : engine::RoutineHandle();
}

// ---- the gated queue ----

void Delay::CallInQueue(const void* _owner, std::function<void()> _action, ConditionList _conditions,
                        Priority _priority) {
    if (Delay* instance = Instance("CallInQueue"))
        instance->Enqueue(_owner, std::move(_action), std::move(_conditions), _priority);
}

void Delay::CallInQueue(const void* _owner, std::function<void()> _action, Priority _priority) {
    CallInQueue(_owner, std::move(_action), Condition::Defaults, _priority);
}

void Delay::CallInQueue(std::function<void()> _action, ConditionList _conditions, Priority _priority) {
    CallInQueue(nullptr, std::move(_action), std::move(_conditions), _priority);
}

void Delay::CallInQueue(std::function<void()> _action, Priority _priority) {
    CallInQueue(nullptr, std::move(_action), Condition::Defaults, _priority);
}

void Delay::Enqueue(const void* owner, std::function<void()> action, ConditionList conditions, Priority priority) {
    // The old element leaves before the new one is placed, so a repeated owner loses its earlier
    // place in line. Elements without an owner are not replaced and can pile up.
    if (owner) RemoveFromQueue(owner);
    // Nulls are dropped here because the subscription loop dereferences each condition.
    std::erase(conditions, nullptr);
    QueueElem elem{owner, std::move(conditions),
                   [action = std::move(action)] {
                       if (action) action();
                   },
                   priority};
    // The new element goes before the first one of strictly lower priority. With priorities 1, 0,
    // 0, -1 queued, a new 0 lands at index 3, behind its equals.
    auto lower = std::find_if(queue.begin(), queue.end(), [priority](const QueueElem& e) {
        return static_cast<int32_t>(e.Priority) < static_cast<int32_t>(priority);
    });
    const QueueElem& queued = *queue.insert(lower, std::move(elem));
    // Each occurrence in the list is counted, and RemoveAt releases each occurrence, so a
    // condition listed twice still balances.
    for (auto it = queued.Conditions.rbegin(); it != queued.Conditions.rend(); ++it) {
        auto usage = std::find_if(conditionUsages.begin(), conditionUsages.end(),
                                  [&](const Usage& u) { return u.condition == *it; });
        if (usage != conditionUsages.end()) {
            ++usage->count;
        } else {
            conditionUsages.push_back({*it, 1});
            (*it)->Subscribe();
        }
    }
    // Needed even without conditions, since such an element has nothing that would signal a check
    // for it.
    CheckQueue();
}

bool Delay::RemoveFromQueue(int32_t _index) {
    Delay* instance = Queue.Get();
    return instance && _index >= 0 && instance->RemoveAt(static_cast<size_t>(_index));
}

bool Delay::RemoveFromQueue(const void* _owner) {
    Delay* instance = Queue.Get();
    if (!instance) return false;
    auto found = std::find_if(instance->queue.begin(), instance->queue.end(),
                              [_owner](const QueueElem& e) { return e.Owner == _owner; });
    return found != instance->queue.end() && instance->RemoveAt(static_cast<size_t>(found - instance->queue.begin()));
}

bool Delay::RemoveAt(size_t index) {
    if (index >= queue.size()) return false;
    // The conditions are moved out first because erasing the element would destroy the list that
    // still has to be released.
    const ConditionList conditions = std::move(queue[index].Conditions);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto it = conditions.rbegin(); it != conditions.rend(); ++it)
        Release(*it);
    return true;
}

void Delay::Release(const std::shared_ptr<Condition>& condition) {
    auto usage = std::find_if(conditionUsages.begin(), conditionUsages.end(),
                              [&](const Usage& u) { return u.condition == condition; });
    // A condition shared by two elements goes from 2 to 1 and stays subscribed; only the step to 0
    // goes on to unsubscribe.
    if (usage == conditionUsages.end() || --usage->count > 0) return;
    // The reference belongs to the caller's list, not to this record, so the condition is still
    // alive for the call below.
    conditionUsages.erase(usage);
    condition->Unsubscribe();
}

bool Delay::IsQueued(const void* _owner) {
    Delay* instance = Queue.Get();
    return instance && std::any_of(instance->queue.begin(), instance->queue.end(),
                                   [_owner](const QueueElem& e) { return e.Owner == _owner; });
}

bool Delay::IsEmpty() {
    Delay* instance = Queue.Get();
    return !instance || instance->queue.empty();
}

bool Delay::IsWaitingForCall() {
    Delay* instance = Queue.Get();
    return instance && std::any_of(instance->queue.begin(), instance->queue.end(),
                                   [](const QueueElem& e) { return !CheckQueueValid(e.Conditions); });
}

bool Delay::CheckQueueValid(const ConditionList& _conditions) {
    for (auto it = _conditions.rbegin(); it != _conditions.rend(); ++it)
        if (*it && !(*it)->IsValid()) return false;
    return true;
}

bool Delay::CheckQueueValid(const ConditionList* _conditions) {
    return CheckQueueValid(_conditions ? *_conditions : Condition::Defaults);
}

bool Delay::CheckQueueValid() {
    return CheckQueueValid(Condition::Defaults);
}

void Delay::Condition::CallConditionModified() {
    if (Delay* instance = Instance("CallConditionModified")) instance->CheckQueue();
}

void Delay::CheckQueue() {
    // Changes during the wait share the pending check, which reads the conditions only after the
    // delay.
    if (checkerRoutine.IsRunning()) return;
    checkerRoutine = StartRoutine(CheckQueueRoutine());
}

engine::Routine Delay::CheckQueueRoutine() {
    co_await engine::Wait::Seconds(kCheckDelay);
    // The index moves only past elements that stay; after a removal the next element has slid into
    // the same slot.
    for (size_t i = 0; i < queue.size();) {
        if (!CheckQueueValid(queue[i].Conditions)) {
            ++i;
            continue;
        }
        std::function<void()> act = std::move(queue[i].Act);
        // Removed before it runs, so the action sees its owner as no longer queued and can queue a
        // successor under that owner.
        RemoveAt(i);
        // One failing action must not keep the others waiting or leave the check marked as running.
        try {
            act();
        } catch (...) {
            engine::Log::Error("A queued action failed: " + ExtensionsCallbacks::CurrentExceptionText());
        }
    }
    if (queue.empty()) {
        // Walking a local copy keeps the loop valid if an Unsubscribe reaches back into the usage
        // list.
        std::vector<Usage> left = std::move(conditionUsages);
        conditionUsages.clear();
        for (const Usage& usage : left)
            usage.condition->Unsubscribe();
    }
    checkerRoutine.Reset();
}
