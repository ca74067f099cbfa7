/*
 * Compares the current runtime and frame count with the last pair let through, and stores the new
 * pair on success.
 */
#include "engine/core/FrameLatch.h"

#include "engine/core/Runtime.h"
#include "engine/time/FrameTime.h"

namespace engine {

bool FrameLatch::Take() {
    const Runtime* runtime = &Runtime::Current();
    const int64_t frame = FrameTime::Current().FrameCount();
    if (runtime_ == runtime && frame_ == frame) return false;
    runtime_ = runtime;
    frame_ = frame;
    return true;
}

}  // namespace engine
