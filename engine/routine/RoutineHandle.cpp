/*
 * Liveness is looked up in the scheduler's shared table by index and generation.
 */
#include "engine/routine/RoutineHandle.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    return RoutineScheduler::IsRunning(*this);
}

}  // namespace engine
