/*
 * Scrolls a content rectangle inside a view by dragging, with inertia and elastic or clamped ends.
 * OnBeginDrag records where cursor and content start, and OnDrag does nothing until it has;
 * LateUpdate measures the velocity during a drag, moves the content afterwards and raises the
 * change event. Both movers measure with UpdateBounds in the view's space and ask CalculateOffset
 * for the way back inside the limits.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(ScrollRect, Behaviour)

namespace {

float Component(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& Edit(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far past an end the content follows the finger: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Approaches the view size as the pull grows: in a view of 100, a pull of 100 moves the
    // content about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards the target, as the elastic ends need.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float delta) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * delta;
    // Approximates e^-x and stays between 0 and 1 for large steps, so a long frame does not make
    // the spring blow up.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * delta;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target: from 0 towards 10, an output of 10.4 is set to 10
    // and the velocity to zero, so the spring does not swing.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = delta > 0.0f ? (output - target) / delta : 0.0f;
    }
    return output;
}

}  // namespace

void ScrollRect::Describe(ClassBuilder<ScrollRect>& c) {
    c.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::decelerationRate_)
        .Field("onValueChanged", &ScrollRect::onValueChanged_);
}

// Copies the settings and the event only; a drag under way, the velocity and the last frame's
// measurements stay behind.
ScrollRect::ScrollRect(const ScrollRect& other)
    : UIBehaviour(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      onValueChanged_(other.onValueChanged_) {}

RectTransform* ScrollRect::ViewRect() const {
    // The viewport is optional; without one the element's own rectangle is the view.
    if (RectTransform* v = viewport_.Get()) return v;
    return Rect();
}

void ScrollRect::OnEnable() {
    // The next LateUpdate then only records its measurements and raises no event, as there is
    // nothing to compare with.
    hasPrevious_ = false;
}

void ScrollRect::OnDisable() {
    // Drag events that still arrive are ignored until a new drag begins.
    dragging_ = false;
    velocity_ = Vector2::Zero();
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
    const RectTransform* viewRect = ViewRect();
    const RectTransform* c = content_.Get();
    // Cleared first, so an early return leaves empty boxes; without content the view is still
    // filled in.
    view = {};
    content = {};
    if (!viewRect) return;
    const engine::Rect& v = viewRect->GetRect();
    view = {v.Min(), v.Max()};
    if (!c) return;
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Going through world space allows for content that is scaled, turned or nested deeper. The
    // result is the box around its corners along the view's axes.
    const Transform& vt = viewRect->GetTransform();
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{-min.x, -min.y};
    for (const Vector3& w : corners) {
        const Vector3 p = vt.InverseTransformPoint(w);
        min = Vector2::Min(min, {p.x, p.y});
        max = Vector2::Max(max, {p.x, p.y});
    }
    // Content smaller than the view counts as filling it from its pivot, so it sits at its start.
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Component(view.Size(), axis) - (Component(max, axis) - Component(min, axis));
        if (excess <= 0.0f) continue;
        // The excess is shared out by the pivot: a view of 100, content of 60 and a pivot of 1 put
        // all 40 below the minimum, so the top edge stays.
        const float p = Component(pivot, axis);
        Edit(min, axis) -= excess * p;
        Edit(max, axis) += excess * (1.0f - p);
    }
    content = {min, max};
}

Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    // The delta is a move not made yet; the result is the correction to add to it.
    const Vector2 min = content.min + delta, max = content.max + delta;
    if (horizontal_) {
        // A negative minOffset is a gap at the left, a positive maxOffset one at the right: a view
        // from 0 to 100 and content from 20 to 220 give -20. The small tolerance keeps rounding
        // from nudging content at rest. The left end is tested first here, the top end first
        // below.
        const float maxOffset = view.max.x - max.x, minOffset = view.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        const float maxOffset = view.max.y - max.y, minOffset = view.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    // A locked axis keeps the position it has.
    if (!horizontal_) position.x = c->AnchoredPosition().x;
    if (!vertical_) position.y = c->AnchoredPosition().y;
    c->SetAnchoredPosition(position);
}

bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& local) const {
    const RectTransform* view = ViewRect();
    if (!view) return false;
    const Canvas* canvas = Canvas::Of(Owner());
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                    canvas ? canvas->EventCamera() : nullptr, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops gliding content at once, even if no drag follows.
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActive() || !content_.Get()) return;
    Vector2 local;
    // No drag starts when the cursor's ray misses the view's plane.
    if (!LocalCursor(data, local)) return;
    pointerStartLocalCursor_ = local;
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !IsActive() || !content_.Get()) return;
    Vector2 local;
    if (!LocalCursor(data, local)) return;
    Bounds view, content;
    UpdateBounds(view, content);
    // Counted from the start of the drag rather than the last event, so errors do not add up and
    // the content meets the finger again after an overpull.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // The bounds were measured at the present position, so the move is given relative to it.
    const Vector2 offset = CalculateOffset(view, content, position - content_->AnchoredPosition());
    position += offset;
    // The offset has put the content exactly at its end; this lets it out again by the damped
    // amount. Pulled 100 too far in a view of 100, it goes back 100 and then out about 35.5.
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate carries the movement on.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    Bounds view, content;
    UpdateBounds(view, content);
    // Unscaled time, so scrolling does not depend on the game's time scale.
    const float dt = Owner().GetRuntime().Time().UnscaledDelta();
    const Vector2 offset = CalculateOffset(view, content, Vector2::Zero());
    if (!dragging_ && dt > 0.0f && (offset != Vector2::Zero() || velocity_ != Vector2::Zero())) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Edit(velocity_, axis);
            // Past an end the spring takes over the axis, with or without inertia, starting from
            // the velocity the drag left.
            if (movementType_ == MovementType::Elastic && Component(offset, axis) != 0.0f) {
                const float at = Component(position, axis);
                Edit(position, axis) = SmoothDamp(at, at + Component(offset, axis), v, elasticity_, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, a speed of 1000 falls to 135.
                v *= std::pow(decelerationRate_, dt);
                // The decay alone would go on for a long time; the cut brings the velocity to
                // zero, so the test above can end the motion.
                if (std::fabs(v) < 1.0f) v = 0.0f;
                Edit(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Corrects the new position before it is written, so clamped content does not show a
            // gap for a frame.
            position += CalculateOffset(view, content, position - c->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        const Vector2 fresh = (c->AnchoredPosition() - previousPosition_) / dt;
        // Blends towards the latest speed, by 0.2 at a frame of 0.02 s, so one uneven frame counts
        // little and holding still before release lets the speed fade.
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
    }
    // Measured again because the content may have moved above.
    UpdateBounds(view, content);
    // The boxes are compared too, so a resize of view or content raises the event even when the
    // position is the same.
    const bool moved = !hasPrevious_ || c->AnchoredPosition() != previousPosition_ || view.min != previousView_.min ||
                       view.max != previousView_.max || content.min != previousContent_.min ||
                       content.max != previousContent_.max;
    previousPosition_ = c->AnchoredPosition();
    previousView_ = view;
    previousContent_ = content;
    const bool first = !hasPrevious_;
    // All state is stored before the event goes out, so a handler that scrolls again is compared
    // with this frame's values on the next one.
    hasPrevious_ = true;
    if (moved && !first) onValueChanged_.Invoke(NormalizedPosition());
}

float ScrollRect::NormalizedPositionOn(int axis) const {
    Bounds view, content;
    UpdateBounds(view, content);
    const float contentSize = Component(content.Size(), axis), viewSize = Component(view.Size(), axis);
    const float viewMin = Component(view.min, axis), contentMin = Component(content.min, axis);
    // Content that does not exceed the view has no range to divide by, so the result is one of the
    // two ends.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    // 0 is the left or bottom end, 1 the right or top: a view from 0 to 100 over content from -50
    // to 250 gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Each call measures afresh, so the second one sees the content where the first left it.
    SetNormalizedPositionOn(p.x, 0);
    SetNormalizedPositionOn(p.y, 1);
}

void ScrollRect::SetNormalizedPositionOn(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c || std::isnan(value)) return;
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = Component(content.Size(), axis) - Component(view.Size(), axis);
    if (hidden <= 0.0f) return;  // nothing to scroll
    // The inverse of NormalizedPositionOn: at 1 the content's minimum lies the whole hidden length
    // before the view's, so the far ends meet. Values outside 0 to 1 are not clamped and put the
    // content past an end.
    const float wantedMin = Component(view.min, axis) - value * hidden;
    Vector2 position = c->AnchoredPosition();
    Edit(position, axis) += wantedMin - Component(content.min, axis);
    // A smaller change is dropped and leaves the velocity alone; a real one stops any gliding,
    // which would otherwise carry the content off the new position. A locked axis is moved too.
    if (std::fabs(Component(position, axis) - Component(c->AnchoredPosition(), axis)) > 0.01f) {
        c->SetAnchoredPosition(position);
        velocity_ = Vector2::Zero();
    }
}

}  // namespace engine
