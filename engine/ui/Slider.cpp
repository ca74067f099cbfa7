/*
 * Keeps the value inside its range and converts between it, a 0..1 position and the anchors of the
 * fill and the handle. A press or drag becomes a position along the track in UpdateDrag, then a
 * value in SetNormalizedValue, and ends in Set, which clamps, moves the rectangles and tells the
 * listeners. The visuals are moved before the event goes out, so a listener sees the slider
 * already updated.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(Slider, Selectable)

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.Field("minValue", &Slider::min_)
        .Field("maxValue", &Slider::max_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .Field("onValueChanged", &Slider::onValueChanged_);
}

void Slider::OnAfterDeserialize() {
    value_ = ClampValue(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // No event goes out for this correction; listeners hear only of changes made through Set.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Not a number never equals itself, so it would count as a change in Set each time; the
    // current value takes its place.
    if (std::isnan(v)) return value_;
    // A maximum below the minimum counts as equal to it: with a minimum of 5 and a maximum of 3,
    // the result is 5.
    v = Mathf::Clamp(v, min_, max_ < min_ ? min_ : max_);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // Listeners are not called again while a drag stays on the same whole number.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set skips the visuals when the value stays, yet the same value can sit elsewhere in the new
    // range: 5 is at 0.5 of 0..10 but at 0 of 5..10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(min_, max_, n));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        // At 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed; the other axis
        // stays full.
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        if (Reversed())
            (axis == 0 ? min.x : min.y) = 1.0f - n;
        else
            (axis == 0 ? max.x : max.y) = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        // Both anchors meet at this point on the slider's axis, so the handle moves without being
        // stretched along it.
        const float at = Reversed() ? 1.0f - n : n;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The track is the rectangle the handle (or else the fill) moves in.
    RectTransform* moving = handleRect_.Get() ? handleRect_.Get() : fillRect_.Get();
    RectTransform* track = moving ? moving->ParentRect() : nullptr;
    if (!track) return;
    const Canvas* canvas = Canvas::Of(Owner());
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, data.position,
                                                                  canvas ? canvas->EventCamera() : nullptr, local))
        return;
    const engine::Rect& r = track->GetRect();
    const int axis = Axis();
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    // A press 50 along a track of 200 gives 0.25, or 0.75 when reversed; with whole numbers from 0
    // to 10 that is 7.5, rounded to 8.
    float n = Mathf::Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / size);
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsActive() || !IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // The press has already moved the value, so the handle should follow from the first movement.
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsActive() || !IsInteractable()) return;
    UpdateDrag(data);
}

}  // namespace engine
