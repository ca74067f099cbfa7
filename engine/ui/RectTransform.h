#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/ElementParts.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// The rectangle of an interface element, beside the object's transform: anchors (fractions of the parent's
// rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors' reference point and the size
// beyond the anchors' span. An object is an interface element when it has one.
//
// It drives the object's local position from the parent's rectangle: every change re-resolves the rectangle at
// once, and those of the child rectangles below it, so what code reads is always current. A change of size calls
// OnRectTransformDimensionsChange on the object's toolkit behaviours and raises SizeChanged.
//
// Units are the canvas's: pixels of the reference resolution; a root canvas's rectangle is the screen divided by
// its scale factor.
class RectTransform : public Behaviour {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moving the pivot keeps the anchored position, so the rectangle moves around it.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 OffsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Moves the element so that its pivot lies at a world point, by its anchored position (the rectangle would
    // otherwise put the object back at its next resolve); z goes to the transform as it is.
    void SetWorldPosition(Vector3 world);
    // The same for a point in the parent's space: the pivot lands on it, in the parent's rectangle or not.
    void SetLocalPosition(Vector3 local);

    // Everything at once, resolved once (what the layout groups do to each child).
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    // A size along one axis whatever the anchors (the layout groups set sizes this way).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on one edge of the parent, inset from it by `inset`, and the size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The resolved rectangle in the object's own space (the pivot at the origin).
    const engine::Rect& GetRect() const { return rect_; }
    Vector2 Size() const { return rect_.Size(); }
    // Corners in the object's space and in the world: lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // The rectangle of the nearest parent that has one; none for the top of an interface tree.
    RectTransform* ParentRect() const;
    // Resolves this rectangle from its parent's and the rectangles below it; the setters do it themselves.
    void Recalculate();
    // For a canvas: the rectangle of a root that no parent rectangle drives.
    void SetRootSize(Vector2 size);

    // The object's components as layout, drawing and raycasts see them.
    const ElementParts& Parts() const {
        parts_.Refresh(Owner());
        return parts_;
    }

    // What automatic layout must look at again below this element: its inputs, and its placing of its children.
    // A mark sets both up to the enclosing controller, as does any change of size; a rebuild clears them.
    bool LayoutInputsDirty() const { return layoutInputsDirty_; }
    bool LayoutControlDirty() const { return layoutControlDirty_; }
    // Moves each time this element's layout inputs are calculated along the axis, so that a group may keep what it
    // read of them until they move.
    uint32_t LayoutInputsVersion(int axis) const { return layoutVersion_[axis]; }
    void CountLayoutInputs(int axis) { ++layoutVersion_[axis]; }
    void SetLayoutDirtyFlags(bool inputs, bool control) {
        layoutInputsDirty_ = inputs;
        layoutControlDirty_ = control;
    }

    // Raised after every change of the resolved size.
    UiEvent<>& SizeChanged() { return sizeChanged_; }

    static void Describe(ClassBuilder<RectTransform>& c);
    void OnAfterDeserialize() { Recalculate(); }

protected:
    void Awake() override { Recalculate(); }
    void OnTransformParentChanged() override { Recalculate(); }

private:
    void Resolve(const engine::Rect* parent);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    engine::Rect rect_;
    bool resolved_ = false;
    bool layoutInputsDirty_ = true;
    bool layoutControlDirty_ = true;
    uint32_t layoutVersion_[2] = {0, 0};
    UiEvent<> sizeChanged_;
    mutable ElementParts parts_;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<RectTransform::Axis>, std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    return std::nullopt;
}

}  // namespace engine
