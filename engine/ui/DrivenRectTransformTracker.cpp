#include "engine/ui/DrivenRectTransformTracker.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void DrivenRectTransformTracker::Add(Behaviour* driver, RectTransform* rect, DrivenProperties properties) {
    // A group adds its children in the same order on each axis: the entry after the last one found is nearly
    // always the one, so a long list is not searched once per child.
    for (size_t pass = 0; pass < 2; ++pass) {
        const size_t from = pass == 0 ? hint_ : 0,
                     to = pass == 0 ? std::min(hint_ + 1, entries_.size()) : entries_.size();
        for (size_t i = from; i < to; ++i) {
            Entry& e = entries_[i];
            if (e.rectKey == rect && e.driverKey == driver) {
                e.properties = e.properties | properties;
                hint_ = i + 1;
                return;
            }
        }
    }
    entries_.push_back({driver, rect, properties, driver, rect});
    hint_ = entries_.size();
}

DrivenProperties DrivenRectTransformTracker::Of(const RectTransform* rect) const {
    DrivenProperties p = DrivenProperties::None;
    for (const Entry& e : entries_) {
        if (e.rect == rect) p = p | e.properties;
    }
    return p;
}

}  // namespace engine
