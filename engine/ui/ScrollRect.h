#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A view onto content larger than it: the content is dragged inside the viewport (the view's own rectangle when
// none is set; a mask on it clips the rest), horizontally, vertically or both. Past the content's ends it moves
// freely, springs back (elastic) or stops (clamped); let go, it glides on and slows by the deceleration rate per
// second. Content smaller than the viewport sits at its start and scrolls nowhere. The normalised position runs
// 0..1 per axis (0 is the left and the bottom); the value-changed event reports it after every move, in the
// after-frame pass.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    // The viewport, or the view's own rectangle.
    RectTransform* ViewRect() const;
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::Zero(); }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPositionOn(0); }
    float VerticalNormalizedPosition() const { return NormalizedPositionOn(1); }
    // A value that is not a number is ignored.
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOn(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOn(v, 1); }
    UiEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    static void Describe(ClassBuilder<ScrollRect>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    // The view's and the content's bounds in the view's space.
    void UpdateBounds(Bounds& view, Bounds& content) const;
    Vector2 CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const;
    float NormalizedPositionOn(int axis) const;
    void SetNormalizedPositionOn(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    bool LocalCursor(const PointerEventData& data, Vector2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    UiEvent<Vector2> onValueChanged_;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 previousPosition_;
    Bounds previousView_, previousContent_;
    bool hasPrevious_ = false;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<ScrollRect::MovementType>, std::string_view name) {
    if (name == "Unrestricted") return 0;
    if (name == "Elastic") return 1;
    if (name == "Clamped") return 2;
    return std::nullopt;
}

}  // namespace engine
