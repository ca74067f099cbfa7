#pragma once

namespace engine {

// How the windowed loop paces frames besides the target frame rate of the frame clock: how many frames the
// renderer may queue ahead and whether to wait for the display's refresh. Headless runs ignore both.
class FramePacing {
public:
    static int MaxQueuedFrames() { return maxQueuedFrames_; }
    static void SetMaxQueuedFrames(int frames) { maxQueuedFrames_ = frames < 1 ? 1 : frames; }
    static bool VSync() { return vsync_; }
    static void SetVSync(bool on) { vsync_ = on; }

private:
    static inline int maxQueuedFrames_ = 2;
    static inline bool vsync_ = true;
};

}  // namespace engine
