#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class RectTransform;

// The properties of a rectangle that a layout controller sets, so nothing else should.
enum class DrivenProperties : uint32_t {
    None = 0,
    AnchoredPositionX = 1u << 0,
    AnchoredPositionY = 1u << 1,
    AnchorMinX = 1u << 2,
    AnchorMinY = 1u << 3,
    AnchorMaxX = 1u << 4,
    AnchorMaxY = 1u << 5,
    SizeDeltaX = 1u << 6,
    SizeDeltaY = 1u << 7,
    PivotX = 1u << 8,
    PivotY = 1u << 9,
    Rotation = 1u << 10,
    Anchors = AnchorMinX | AnchorMinY | AnchorMaxX | AnchorMaxY,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    SizeDelta = SizeDeltaX | SizeDeltaY,
};

constexpr DrivenProperties operator|(DrivenProperties a, DrivenProperties b) {
    return static_cast<DrivenProperties>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool Has(DrivenProperties set, DrivenProperties p) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(p)) == static_cast<uint32_t>(p);
}

// What one controller drives: which properties of which rectangles. Cleared and rebuilt with each layout.
class DrivenRectTransformTracker {
public:
    struct Entry {
        Ref<Behaviour> driver;
        Ref<RectTransform> rect;
        DrivenProperties properties = DrivenProperties::None;
        // Compared, never followed: finding an entry asks no handle.
        const void* driverKey = nullptr;
        const void* rectKey = nullptr;
    };

    void Add(Behaviour* driver, RectTransform* rect, DrivenProperties properties);
    void Clear() {
        entries_.clear();
        hint_ = 0;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    // What this tracker drives of one rectangle.
    DrivenProperties Of(const RectTransform* rect) const;

private:
    std::vector<Entry> entries_;
    size_t hint_ = 0;
};

}  // namespace engine
