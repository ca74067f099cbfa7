/*
 * Passes the suspending routine's table index and this wait to the scheduler.
 */
#include "engine/routine/Wait.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

void Wait::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Suspend(h.promise().record, *this);
}

}  // namespace engine
