#pragma once

#include <cstdint>

namespace engine {

// Names one started routine. It stays set after the routine ended (as a stored handle field does);
// IsRunning tells whether the routine still runs. Stopping through a stale handle does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool Empty() const { return index_ == 0; }
    explicit operator bool() const { return !Empty(); }
    bool IsRunning() const;
    void Reset() { index_ = generation_ = 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
