/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * The setters store their values and end in Resolve, mostly by way of Recalculate. Resolve reads
 * the parent's stored rectangle, so the parent must be resolved first; it then writes the
 * transform, goes down into the children and only last reports a change of size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectTransform, Behaviour)

void RectTransform::Describe(ClassBuilder<RectTransform>& c) {
    c.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

// The component list, the layout flags and the layout versions are left out and start at their
// defaults, so a copy begins with its layout dirty and gathers its own parts.
RectTransform::RectTransform(const RectTransform& other)
    : Behaviour(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      rect_(other.rect_),
      resolved_(other.resolved_),
      sizeChanged_(other.sizeChanged_) {}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Both are stored before the one resolve, so no hook sees a size made from one new and one old
    // anchor.
    anchorMin_ = min;
    anchorMax_ = max;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Recalculate();
}

void RectTransform::SetWorldPosition(Vector3 world) {
    const RectTransform* parent = ParentRect();
    // Without a parent rectangle Resolve leaves the position alone, so the transform can be set
    // directly.
    if (!parent) {
        GetTransform().SetPosition(world);
        return;
    }
    SetLocalPosition(parent->GetTransform().InverseTransformPoint(world));
}

void RectTransform::SetLocalPosition(Vector3 local) {
    const RectTransform* parent = ParentRect();
    if (!parent) {
        GetTransform().SetLocalPosition(local);
        return;
    }
    const engine::Rect& pr = parent->rect_;
    // Undoes the position step of Resolve. With a parent from -100 to 100, anchors 0 and 1 and a
    // pivot of 0.25, the reference point is at -100 + 0.25 * 200 = -50, so a local x of 10 needs
    // an anchored x of 60.
    const Vector2 reference = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    const Vector2 anchor = pr.Min() + Vector2::Scale(reference, pr.Size());
    Transform& t = GetTransform();
    const Vector3 current = t.LocalPosition();
    // Resolve carries the old z over, so a new z has to be written here.
    if (current.z != local.z) t.SetLocalPosition({current.x, current.y, local.z});
    SetAnchoredPosition(Vector2(local.x, local.y) - anchor);
}

void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ && anchoredPosition == anchoredPosition_ &&
        sizeDelta == sizeDelta_)
        return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Recalculate();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Read before the size delta changes, since it is derived from it. With offsets -50 and 50 and
    // a pivot of 0.5, a new minimum of -30 gives size 80 and position 10, and the maximum stays at
    // 50.
    const Vector2 max = OffsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + Vector2::Scale(sizeDelta_, pivot_);
    Recalculate();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 min = OffsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + Vector2::Scale(sizeDelta_, pivot_);
    Recalculate();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->Size() : Vector2::Zero();
    Vector2 delta = sizeDelta_;
    // The part of the size that the anchors already give. With a parent 400 wide and anchors 0.25
    // and 0.75 it is 200, so a size of 150 needs a delta of -50.
    const float span =
        i == 0 ? (anchorMax_.x - anchorMin_.x) * parentSize.x : (anchorMax_.y - anchorMin_.y) * parentSize.y;
    (i == 0 ? delta.x : delta.y) = size - span;
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    const float anchor = far ? 1.0f : 0.0f;
    Vector2 min = anchorMin_, max = anchorMax_, position = anchoredPosition_, delta = sizeDelta_;
    float& minA = vertical ? min.y : min.x;
    float& maxA = vertical ? max.y : max.x;
    // Both anchors on one edge leave no span, so the size delta below is the full size. The other
    // axis keeps its values.
    minA = maxA = anchor;
    (vertical ? delta.y : delta.x) = size;
    // The offset runs from the edge to the pivot, negative from the top or right: inset 10, size
    // 100 and pivot 0.5 give -60 from the right edge and 60 from the left.
    const float pivot = vertical ? pivot_.y : pivot_.x;
    (vertical ? position.y : position.x) = far ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    anchorMin_ = min;
    anchorMax_ = max;
    anchoredPosition_ = position;
    sizeDelta_ = delta;
    Recalculate();
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const float x0 = rect_.XMin(), y0 = rect_.YMin(), x1 = rect_.XMax(), y1 = rect_.YMax();
    corners[0] = {x0, y0, 0.0f};
    corners[1] = {x0, y1, 0.0f};
    corners[2] = {x1, y1, 0.0f};
    corners[3] = {x1, y0, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = GetTransform().LocalToWorld();
    for (Vector3& c : corners)
        c = m.MultiplyPoint3x4(c);
}

RectTransform* RectTransform::ParentRect() const {
    // Asks the direct parent object only.
    Object* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Recalculate() {
    const RectTransform* parent = ParentRect();
    Resolve(parent ? &parent->rect_ : nullptr);
}

void RectTransform::SetRootSize(Vector2 size) {
    // Without a parent the size is the size delta alone, and the local position is not touched.
    // There is no test for an equal size, so the children are resolved on each call.
    anchorMin_ = anchorMax_ = Vector2::Zero();
    sizeDelta_ = size;
    Resolve(nullptr);
}

void RectTransform::Resolve(const engine::Rect* parent) {
    Vector2 size = sizeDelta_;
    if (parent) {
        const Vector2 ps = parent->Size();
        // The anchors' span grows with the parent, the delta is fixed: a span of 1 in a parent of
        // 200 with a delta of -20 gives 180.
        size += Vector2::Scale(anchorMax_ - anchorMin_, ps);
        const Vector2 reference = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
        const Vector2 position = parent->Min() + Vector2::Scale(reference, ps) + anchoredPosition_;
        Transform& t = GetTransform();
        const Vector3 local = t.LocalPosition();
        // Written only on a difference, so an element that stays in place does not touch its
        // transform.
        if (local.x != position.x || local.y != position.y) t.SetLocalPosition({position.x, position.y, local.z});
    }
    // The pivot is the origin: size 100 and pivot 0.25 give -25 to 75.
    const engine::Rect resolved(-Vector2::Scale(pivot_, size), size);
    // Must be worked out before rect_ is overwritten. The first resolve counts as a change
    // whatever the size.
    const bool sizeChanged = !resolved_ || resolved.Size() != rect_.Size();
    rect_ = resolved;
    resolved_ = true;
    // By index: a hook below may add children or components.
    const auto& children = Owner().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        // Runs even when the size is the same, since a new pivot moves this rectangle's minimum,
        // from which the children are placed. They read rect_, so it has to be stored by now.
        if (RectTransform* r = children[i]->GetComponent<RectTransform>()) r->Resolve(&rect_);
    }
    // The children are done before the hooks run, so a hook reads current rectangles below this
    // one.
    if (!sizeChanged) return;
    layoutInputsDirty_ = layoutControlDirty_ = true;
    // By index, and the list asked afresh each time: a hook may add components.
    for (size_t i = 0; i < Parts().toolkit.size(); ++i)
        Parts().toolkit[i]->OnRectTransformDimensionsChange();
    sizeChanged_.Invoke();
}

}  // namespace engine
