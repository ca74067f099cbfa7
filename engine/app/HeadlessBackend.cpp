#include "engine/app/HeadlessBackend.h"

#include <thread>

namespace engine {

bool HeadlessBackend::Open(Runtime&) {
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
