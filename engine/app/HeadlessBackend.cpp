#include "engine/app/HeadlessBackend.h"

#include <thread>

#include "engine/platform/FrameStages.h"

namespace engine {

bool HeadlessBackend::Open(Runtime& runtime) {
    // Input (scripted), physics and sound bookkeeping run headless too; only the drawing stage has no screen.
    FrameStages::Install(runtime);
    next_ = std::chrono::steady_clock::now();
    return true;
}

bool HeadlessBackend::NextFrame(float& delta) {
    if (paced_) {
        std::this_thread::sleep_until(next_);
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(delta_));
        // After a stall (a debugger, a suspended machine) the clock does not try to catch up.
        const auto now = std::chrono::steady_clock::now();
        if (next_ < now) next_ = now;
    }
    delta = delta_;
    return true;
}

}  // namespace engine
