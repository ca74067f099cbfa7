#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// Lets one caller a frame through: several instances of a behaviour that share one piece of work each ask, and
// only the first to run in a frame of the current runtime does the work. A frame of another runtime (a test's
// second world) counts as a new frame even when its number matches.
class FrameLatch {
public:
    // True for the first call in the current frame, false for every later one in the same frame.
    bool Take();

private:
    const Runtime* runtime_ = nullptr;
    int64_t frame_ = -1;
};

}  // namespace engine
