#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A point in the frame that routines can wait for (`co_await Wait::On(signal)`). Whoever owns the
// phase fires it; the end-of-frame wait is one of these, and a physics step can add another.
class RoutineSignal {
public:
    RoutineSignal() = default;
    RoutineSignal(const RoutineSignal&) = delete;
    RoutineSignal& operator=(const RoutineSignal&) = delete;

    // Resumes every routine that was waiting when the call began, in the order they began waiting.
    // A routine that waits again during the call waits for the next one.
    void Fire();
    size_t WaitingCount() const { return waiting_.size(); }

private:
    friend class RoutineScheduler;
    struct Waiter {
        uint32_t record;
        uint64_t ticket;
    };
    std::vector<Waiter> waiting_;
    bool firing_ = false;
};

}  // namespace engine
