/*
 * Wakes the routines queued on a signal; a nested call does nothing.
 */
#include "engine/routine/RoutineSignal.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

void RoutineSignal::Fire() {
    if (firing_) return;
    firing_ = true;
    const size_t count = waiting_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, with the count fixed beforehand, because a resumed routine may wait again and
        // grow waiting_.
        const Waiter w = waiting_[i];
        if (RoutineScheduler::IsCurrent({w.record, w.ticket})) RoutineScheduler::Resume(w.record);
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
    firing_ = false;
}

}  // namespace engine
