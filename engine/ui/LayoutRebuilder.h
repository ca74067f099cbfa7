#pragma once

namespace engine {

class RectTransform;

// Runs automatic layout. Marking a rectangle finds the outermost layout controller that encloses it (a chain of
// layout groups up the parents, or the rectangle's own controller) and queues it once for the toolkit's frame
// stage. A rebuild calculates the inputs children before parents and sets the layout parents before children:
// horizontal inputs, horizontal setting, vertical inputs, vertical setting, so heights may follow widths (wrapped
// text). Marks made while the layouts run are dropped: a controller that changes what its own input depends on is
// settled within the same rebuild, and a layout never loops.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // True while a rebuild runs, forced or in the toolkit's stage.
    static bool IsRebuilding() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

}  // namespace engine
