#include "engine/ui/DrivenRectTransformTracker.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void DrivenRectTransformTracker::Add(Behaviour* driver, RectTransform* rect, DrivenProperties properties) {
    for (Entry& e : entries_) {
        if (e.rect == rect && e.driver == driver) {
            e.properties = e.properties | properties;
            return;
        }
    }
    entries_.push_back({driver, rect, properties});
}

DrivenProperties DrivenRectTransformTracker::Of(const RectTransform* rect) const {
    DrivenProperties p = DrivenProperties::None;
    for (const Entry& e : entries_) {
        if (e.rect == rect) p = p | e.properties;
    }
    return p;
}

}  // namespace engine
