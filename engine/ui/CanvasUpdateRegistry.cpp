#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasUpdateRegistry::Attach(Runtime& runtime) {
    if (!runtime.HasInterfaceHook()) runtime.SetInterfaceHook([] { PerformUpdate(); });
    if (!runtime.HasPointerEventHook()) runtime.SetPointerEventHook([] { EventSystem::RunStage(); });
}

void CanvasUpdateRegistry::QueueLayout(RectTransform& rect) {
    for (const Ref<RectTransform>& r : layouts_) {
        if (r == &rect) return;
    }
    layouts_.emplace_back(&rect);
}

void CanvasUpdateRegistry::QueueGraphic(Graphic& graphic) {
    graphics_.emplace_back(&graphic);
}

void CanvasUpdateRegistry::PerformUpdate() {
    // By index: following the screen raises size notifications, whose listeners may add canvases.
    for (size_t i = 0; i < Canvas::All().size(); ++i)
        Canvas::All()[i]->FollowScreen();

    // Outer layouts first, so an inner one queued as well sees its final size; each ran once.
    lastLayoutCount_ = 0;
    rebuildingLayout_ = true;
    while (!layouts_.empty()) {
        // Two buffers traded back and forth, so that a warm frame allocates nothing.
        batch_.clear();
        batch_.swap(layouts_);
        std::erase_if(batch_, [](const Ref<RectTransform>& r) { return !r.Get(); });
        std::sort(batch_.begin(), batch_.end(), [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
            return a->Owner().SceneOrder() < b->Owner().SceneOrder();
        });
        for (size_t i = 0; i < batch_.size(); ++i) {
            if (RectTransform* rect = batch_[i].Get()) {
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
                ++lastLayoutCount_;
            }
        }
        // Listeners of a size notification may queue more; they get further rounds, never endless ones.
        if (lastLayoutCount_ > 10000) {
            layouts_.clear();
            break;
        }
    }
    batch_.clear();
    rebuildingLayout_ = false;

    running_.swap(graphics_);
    for (const Ref<Graphic>& g : running_) {
        if (Graphic* graphic = g.Get()) graphic->Rebuild();
    }
    running_.clear();
}

}  // namespace engine
