/*
 * Ties a number in a range to the rectangles that show it. The setters and the pointer input meet
 * in Set, the one place that sends the value-changed event. Only the value is stored: its 0..1
 * position is worked out from the range when needed, so a change of range or direction has to move
 * the rectangles again.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum (whole numbers only, if asked), shown by a fill rectangle and a handle
// rectangle in one of four directions, and set by pressing or dragging along it.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    // Suits showing a value that came from elsewhere, without calling the listeners back.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    // Interpolates between the ends and goes through SetValue, so it rounds and notifies as well.
    void SetNormalizedValue(float n);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    UiEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    static void Describe(ClassBuilder<Slider>& c);
    // Brings the value read into the range read; listeners are not told.
    void OnAfterDeserialize();

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    // 0 is x and 1 is y.
    int Axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    // True when the value grows against the axis: to the left, or downwards, as y points up.
    bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    UiEvent<float> onValueChanged_;
};

// The numbers match the order of Direction and must follow it if the enumerators move; names are
// compared exactly, case included.
inline std::optional<int64_t> ReadEnumName(std::type_identity<Slider::Direction>, std::string_view name) {
    if (name == "LeftToRight") return 0;
    if (name == "RightToLeft") return 1;
    if (name == "BottomToTop") return 2;
    if (name == "TopToBottom") return 3;
    return std::nullopt;
}

}  // namespace engine
