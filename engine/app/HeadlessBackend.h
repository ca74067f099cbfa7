#pragma once

#include <chrono>

#include "engine/app/RunBackend.h"

namespace engine {

// Frames without a window, each advancing the clock by a fixed delta. Unpaced, a run of a set number of frames
// goes as fast as the machine allows; paced, an open-ended run keeps to real time instead of spinning a core.
class HeadlessBackend final : public RunBackend {
public:
    static constexpr float kDelta = 1.0f / 60.0f;

    explicit HeadlessBackend(bool paced, float delta = kDelta) : paced_(paced), delta_(delta) {}

    bool Open(Runtime&) override;
    bool NextFrame(float& delta) override;

private:
    bool paced_;
    float delta_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace engine
