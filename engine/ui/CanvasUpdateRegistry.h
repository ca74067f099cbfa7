#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class Graphic;
class RectTransform;
class Runtime;

// The toolkit's frame stage (the interface stage of engine/core/Runtime.h, after the after-frame callbacks and the
// destruction, before drawing; headless too): root canvases follow the screen, the queued layouts run (each
// controller once), then the graphics marked for a rebuild make their vertex lists.
class CanvasUpdateRegistry {
public:
    // Sets the runtime's interface stage (and the event system's stage) once; the first toolkit component to
    // wake calls it.
    static void Attach(Runtime& runtime);

    // Queues the layout under this rectangle (a controller's) once for the next stage.
    static void QueueLayout(RectTransform& rect);
    static void QueueGraphic(Graphic& graphic);
    // True while the stage runs the layouts: a layout that changes sizes then marks nothing anew.
    static bool IsRebuildingLayout() { return rebuildingLayout_ || LayoutRebuilder::IsRebuilding(); }

    // The stage itself.
    static void PerformUpdate();

    // How many layouts the last stage ran, for checks that a marked layout runs once.
    static int LastLayoutCount() { return lastLayoutCount_; }

private:
    static inline std::vector<Ref<RectTransform>> layouts_;
    static inline std::vector<Ref<RectTransform>> batch_;
    static inline std::vector<Ref<Graphic>> graphics_;
    static inline std::vector<Ref<Graphic>> running_;
    static inline bool rebuildingLayout_ = false;
    static inline int lastLayoutCount_ = 0;
};

}  // namespace engine
