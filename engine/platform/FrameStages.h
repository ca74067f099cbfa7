#pragma once

#include <functional>

namespace engine {

class Runtime;
class SceneDrawer;
class DrawList;

// Wires the engine's own frame stages into a runtime: the input stage reads the queued input events, the
// fixed-step stage runs the 2D physics, and the drawing stage updates the sounds and builds the frame's draw list
// (then hands it to `present`, the windowed backend's screen; nothing headless). Tests and the headless game use
// it as it is; the window loop adds its screen.
class FrameStages {
public:
    static void Install(Runtime& runtime, SceneDrawer* drawer = nullptr, DrawList* list = nullptr,
                        std::function<void(DrawList&)> present = {});
};

}  // namespace engine
