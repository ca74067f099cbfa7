#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/time/FrameTime.h"

namespace engine {

namespace {

// Frame time is a sum of float deltas; a wait of exactly the summed time must not slip a frame.
constexpr double kTimeSlack = 1e-6;

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(&time) {}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 1; i < records_.Size(); ++i) {
        Record& r = records_[i];
        if (r.alive && r.scheduler == this) {
            r.stepping = false;
            End(i);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine, std::string_view name) {
    if (!routine.Valid()) return {};
    Object& object = host.Owner();
    if (host.destroying_ || object.IsDestroying()) {
        Log::Error("routine not started: its object is being destroyed", &host);
        return {};
    }
    if (!object.ActiveInHierarchy()) {
        Log::Error("routine not started: its object is inactive", &host);
        return {};
    }
    uint32_t index = records_.Allocate();
    Record& r = At(index);
    r.frame = routine.Release();
    r.frame.promise().record = index;
    r.scheduler = this;
    r.host = &host;
    r.name.assign(name);
    r.alive = true;
    r.stopRequested = false;
    r.ticket = 0;
    host.routines_.push_back(index);
    ++running_;
    RoutineHandle handle(index, r.generation);
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
    Record& r = At(index);
    if (!r.alive || r.stepping) return;
    RoutineScheduler* scheduler = r.scheduler;
    Routine::Handle frame = r.frame;
    r.ticket = 0;
    r.stepping = true;
    ++scheduler->depth_;
    frame.resume();  // never throws: the promise keeps the failure
    --scheduler->depth_;
    r.stepping = false;
    if (frame.done()) {
        if (frame.promise().failure) scheduler->Fail(index, Describe(frame.promise().failure));
        End(index);
    } else if (r.stopRequested) {
        End(index);
    }
    if (scheduler->depth_ == 0 && !scheduler->ready_.empty()) scheduler->DrainReady();
}

void RoutineScheduler::End(uint32_t index) {
    Record& r = At(index);
    if (!r.alive) return;
    if (r.stepping) {
        // Its step is still on the stack; it ends when that step returns.
        r.stopRequested = true;
        return;
    }
    r.alive = false;
    r.ticket = 0;
    if (Behaviour* host = r.host) {
        auto& list = host->routines_;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
    }
    RoutineScheduler* scheduler = r.scheduler;
    --scheduler->running_;
    std::vector<Waiter> waiters = std::move(r.waitingForMe);
    Routine::Handle frame = r.frame;
    r.waitingForMe.clear();
    r.frame = {};
    r.host = nullptr;
    r.name.clear();
    r.condition = nullptr;
    records_.Release(index);
    for (const Waiter& w : waiters) {
        if (IsCurrent(w)) At(w.record).scheduler->ready_.push_back(w);
    }
    // Last, as the locals' destructors may start or stop routines themselves.
    frame.destroy();
}

void RoutineScheduler::Fail(uint32_t index, std::string_view what) {
    const Record& r = At(index);
    std::string text = r.name.empty() ? std::string("routine failed: ") : "routine " + r.name + " failed: ";
    text += what;
    Log::Write(LogLevel::Exception, text, r.host);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    if (handle.index_ == 0 || handle.index_ >= records_.Size()) return false;
    const Record& r = records_[handle.index_];
    return r.alive && r.generation == handle.generation_ && !r.stopRequested;
}

Behaviour* RoutineScheduler::HostOf(RoutineHandle handle) {
    return IsRunning(handle) ? records_[handle.index_].host : nullptr;
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return false;
    End(handle.index_);
    return true;
}

void RoutineScheduler::StopAll(Behaviour& host) {
    if (host.routines_.empty()) return;
    std::vector<uint32_t> ids = host.routines_;
    for (uint32_t id : ids)
        End(id);
}

void RoutineScheduler::StopNamed(Behaviour& host, std::string_view name) {
    if (host.routines_.empty()) return;
    std::vector<uint32_t> ids = host.routines_;
    for (uint32_t id : ids) {
        if (At(id).alive && At(id).name == name) End(id);
    }
}

void RoutineScheduler::ReleaseHost(Behaviour& host) {
    std::vector<uint32_t> ids = std::move(host.routines_);
    host.routines_.clear();
    for (uint32_t id : ids) {
        Record& r = At(id);
        if (!r.alive) continue;
        // The host is about to be deleted: the entry must not reach back to it.
        r.host = nullptr;
        End(id);
    }
}

void RoutineScheduler::Suspend(uint32_t index, const Wait& wait) {
    if (index == 0) return;
    Record& r = At(index);
    if (!r.alive) return;
    RoutineScheduler& s = *r.scheduler;
    r.ticket = ++nextTicket_;
    r.kind = wait.GetKind();
    r.sinceFrame = s.time_->FrameCount();
    r.condition = nullptr;
    const Waiter w{index, r.ticket};
    switch (wait.GetKind()) {
        case Wait::Kind::NextFrame:
            s.timed_.push_back(w);
            break;
        case Wait::Kind::Seconds:
            r.until = s.time_->Time() + wait.SecondsToWait();
            Schedule(s.frameTimers_, {r.until, index, r.ticket});
            break;
        case Wait::Kind::RealSeconds:
            r.until = s.time_->RealTimeSinceStartup() + wait.SecondsToWait();
            Schedule(s.realTimers_, {r.until, index, r.ticket});
            break;
        case Wait::Kind::Until:
        case Wait::Kind::While:
            r.condition = &wait.Condition();
            s.timed_.push_back(w);
            break;
        case Wait::Kind::EndOfFrame:
            s.endOfFrame_.waiting_.push_back({w.record, w.ticket});
            break;
        case Wait::Kind::Signal:
            if (RoutineSignal* signal = wait.Signal()) {
                signal->waiting_.push_back({w.record, w.ticket});
            } else {
                s.timed_.push_back(w);
            }
            break;
        case Wait::Kind::Routine:
            if (IsRunning(wait.Awaited())) {
                At(wait.Awaited().index_).waitingForMe.push_back(w);
            } else {
                s.ready_.push_back(w);
            }
            break;
    }
}

bool RoutineScheduler::IsDue(const Record& r) const {
    // Waits for seconds are not looked at here: their queues know when they are due.
    if (time_->FrameCount() <= r.sinceFrame) return false;
    switch (r.kind) {
        case Wait::Kind::Until:
            return !r.condition || !*r.condition || (*r.condition)();
        case Wait::Kind::While:
            return !r.condition || !*r.condition || !(*r.condition)();
        default:
            return true;
    }
}

void RoutineScheduler::Schedule(TimerQueue& queue, const Timer& timer) {
    std::vector<Timer>& timers = queue.heap;
    // A queue that has grown to twice its live size is swept, so starting and stopping long waits cannot make
    // it grow without bound, and the sweeps cost each wait a constant share.
    if (timers.size() >= queue.sweepAt) {
        std::erase_if(timers, [](const Timer& t) { return !IsCurrent({t.record, t.ticket}); });
        std::make_heap(timers.begin(), timers.end());
        queue.sweepAt = std::max<size_t>(64, 2 * timers.size());
    }
    timers.push_back(timer);
    std::push_heap(timers.begin(), timers.end());
}

void RoutineScheduler::TakeDue(TimerQueue& queue, double now) {
    std::vector<Timer>& timers = queue.heap;
    const int64_t frame = time_->FrameCount();
    early_.clear();
    while (!timers.empty() && now + kTimeSlack >= timers.front().until) {
        std::pop_heap(timers.begin(), timers.end());
        const Timer t = timers.back();
        timers.pop_back();
        if (!IsCurrent({t.record, t.ticket})) continue;
        // A wait begun in this frame (before the routine pass) is looked at from the next frame on.
        if (At(t.record).sinceFrame >= frame) {
            early_.push_back(t);
            continue;
        }
        due_.push_back({t.record, t.ticket});
    }
    for (const Timer& t : early_) {
        timers.push_back(t);
        std::push_heap(timers.begin(), timers.end());
    }
}

void RoutineScheduler::RunDue() {
    DrainReady();
    // The waits due now, of every kind, resume in the order they began waiting: the timers that fell due are
    // merged by ticket into the walk over the other waits.
    due_.clear();
    TakeDue(frameTimers_, time_->Time());
    // Reading the real clock costs more than the rest of an idle pass.
    if (!realTimers_.heap.empty()) TakeDue(realTimers_, time_->RealTimeSinceStartup());
    std::sort(due_.begin(), due_.end(), [](const Waiter& a, const Waiter& b) { return a.ticket < b.ticket; });
    // Nothing a step does runs another routine pass, so due_ stays as it is until the end of this one.
    const std::vector<Waiter>& due = due_;
    size_t next = 0;
    const size_t count = timed_.size();
    for (size_t i = 0; i <= count; ++i) {
        const uint64_t ticket = i < count ? timed_[i].ticket : UINT64_MAX;
        for (; next < due.size() && due[next].ticket < ticket; ++next)
            if (IsCurrent(due[next])) Resume(due[next].record);
        if (i == count) break;
        const Waiter w = timed_[i];
        const Record& r = At(w.record);
        if (!r.alive || r.ticket != w.ticket) {
            timed_[i].record = 0;
            continue;
        }
        bool ready;
        try {
            ready = IsDue(r);
        } catch (const std::exception& e) {
            Fail(w.record, e.what());
            timed_[i].record = 0;
            End(w.record);
            continue;
        } catch (...) {
            Fail(w.record, "unknown exception");
            timed_[i].record = 0;
            End(w.record);
            continue;
        }
        if (!ready) continue;
        timed_[i].record = 0;
        Resume(w.record);
    }
    std::erase_if(timed_, [](const Waiter& w) { return w.record == 0; });
    DrainReady();
}

void RoutineScheduler::RunEndOfFrame() {
    DrainReady();
    endOfFrame_.Fire();
    DrainReady();
}

void RoutineScheduler::DrainReady() {
    if (draining_) return;
    draining_ = true;
    while (!ready_.empty()) {
        std::vector<Waiter> batch;
        batch.swap(ready_);
        for (const Waiter& w : batch) {
            if (IsCurrent(w)) Resume(w.record);
        }
    }
    draining_ = false;
}

}  // namespace engine
