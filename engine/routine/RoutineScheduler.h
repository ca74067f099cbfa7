#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SlotTable.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineSignal.h"
#include "engine/routine/Wait.h"

namespace engine {

class Behaviour;
class FrameTime;

// Runs the routines of one runtime: starts them on a host, keeps what each one waits for, and
// resumes them in the runtime's routine pass and end-of-frame pass. Routine entries live in one
// process-wide table (so a RoutineHandle needs no pointer back); the waiting lists are per scheduler.
//
// A routine that fails (an exception leaves one of its steps) is logged as an error line with its
// host as the context and ends; nothing else is affected.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once. Refused with an error line when the host's object is
    // not active in the hierarchy (or is being destroyed); the result is then empty.
    RoutineHandle Start(Behaviour& host, Routine routine, std::string_view name = {});
    // Ends the routine where it waits; false when it was not running.
    static bool Stop(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);
    // The host of a running routine; nullptr when it is not running.
    static Behaviour* HostOf(RoutineHandle handle);
    static void StopAll(Behaviour& host);
    static void StopNamed(Behaviour& host, std::string_view name);
    // Ends every routine of a host that is going away; a step still running is cut loose from it.
    static void ReleaseHost(Behaviour& host);

    // The routine pass: resumes the frame, time and condition waits that are due.
    void RunDue();
    // The end-of-frame pass.
    void RunEndOfFrame();

    size_t RunningCount() const { return running_; }

    // Called by Wait when a routine suspends.
    static void Suspend(uint32_t record, const Wait& wait);

private:
    friend class RoutineSignal;
    struct Waiter {
        uint32_t record;
        uint64_t ticket;
    };
    // A wait for seconds, kept in a queue by the time it falls due: the routine pass looks only at the waits
    // whose time has come, so a town's thousands of sleeping routines cost a frame nothing.
    struct Timer {
        double until;
        uint32_t record;
        uint64_t ticket;
        // The heap's top is the earliest time; among equal times the earliest wait.
        bool operator<(const Timer& other) const {
            return until != other.until ? until > other.until : ticket > other.ticket;
        }
    };
    struct TimerQueue {
        std::vector<Timer> heap;
        // Stopped routines leave their timers behind until they would fall due; at this size the queue is swept.
        size_t sweepAt = 64;
    };
    struct Record {
        Routine::Handle frame;
        RoutineScheduler* scheduler = nullptr;
        Behaviour* host = nullptr;
        std::string name;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
        bool alive = false;
        bool stepping = false;
        bool stopRequested = false;
        // What it waits for now; ticket 0 means it is not waiting.
        uint64_t ticket = 0;
        Wait::Kind kind = Wait::Kind::NextFrame;
        int64_t sinceFrame = 0;
        double until = 0.0;
        const std::function<bool()>* condition = nullptr;
        std::vector<Waiter> waitingForMe;
    };

    static Record& At(uint32_t index) { return records_[index]; }
    static bool IsCurrent(const Waiter& w) {
        const Record& r = records_[w.record];
        return r.alive && r.ticket == w.ticket;
    }
    static void End(uint32_t index);
    static void Resume(uint32_t index);
    void DrainReady();
    static void Schedule(TimerQueue& queue, const Timer& timer);
    // Moves the current timers of the queue that are due at `now` into due_, in no particular order.
    void TakeDue(TimerQueue& queue, double now);
    bool IsDue(const Record& r) const;
    void Fail(uint32_t index, std::string_view what);

    const FrameTime* time_;
    // Frame and condition waits (and signal waits without a signal), looked at every routine pass in the order
    // they began.
    std::vector<Waiter> timed_;
    // Waits for seconds of frame time and of real time, as heaps.
    TimerQueue frameTimers_;
    TimerQueue realTimers_;
    // The timers taken in this routine pass and those not yet to be looked at, kept for their room.
    std::vector<Waiter> due_;
    std::vector<Timer> early_;
    std::vector<Waiter> ready_;
    RoutineSignal endOfFrame_;
    size_t running_ = 0;
    int depth_ = 0;
    bool draining_ = false;

    // A deque, so that a step may start routines while its own entry is held by reference.
    static inline SlotTable<Record, std::deque<Record>> records_;
    static inline uint64_t nextTicket_ = 0;
};

}  // namespace engine
