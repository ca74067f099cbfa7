/*
 * Holds the state the controls share: the interactable flag and two pointer flags go in,
 * CurrentState derives one state from them, and UpdateState turns it into a tint. The state itself
 * is not stored, so code that changes one of these inputs has to call UpdateState afterwards. A
 * derived class that overrides OnEnable or a pointer handler needs to call the base version too,
 * or the tint and the flags stop following.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// The base of the controls: interactable or not (also not when a canvas group above says so), its pointer states,
// and a colour-tint transition of its target graphic between the normal, highlighted, pressed and disabled colours
// over a fade, or none.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        // In seconds of unscaled time; zero or less switches without a fade.
        float fadeDuration = 0.1f;
        static void Describe(ClassBuilder<ColorBlock>& c) {
            c.Field("normalColor", &ColorBlock::normalColor)
                .Field("highlightedColor", &ColorBlock::highlightedColor)
                .Field("pressedColor", &ColorBlock::pressedColor)
                .Field("disabledColor", &ColorBlock::disabledColor)
                .Field("colorMultiplier", &ColorBlock::colorMultiplier)
                .Field("fadeDuration", &ColorBlock::fadeDuration);
        }
    };

    // The control's own flag alone; canvas groups count only in IsInteractable.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, and allowed by every canvas group above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    // Stored without touching the graphic; the new colours show from the next UpdateState.
    void SetColors(const ColorBlock& colors) { colors_ = colors; }

    SelectionState CurrentState() const;
    // Follows the pointer even while the control is not interactable, so the highlight can show as
    // soon as it is allowed again.
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // A group can change the result of IsInteractable while the flags here stay the same, so the
    // tint is worked out again.
    void OnCanvasGroupChanged() override { UpdateState(false); }

    static void Describe(ClassBuilder<Selectable>& c);

protected:
    void Awake() override;
    // Instant, so that a control appears in its state's colour without fading from white.
    void OnEnable() override { UpdateState(true); }
    void OnDisable() override;
    void Update() override;
    void UpdateState(bool instant);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float fade_ = 1.0f;  // 0..1 through the running fade
};

// The numbers follow the order of the enumerators and must change with them; an unknown name gives
// no value.
inline std::optional<int64_t> ReadEnumName(std::type_identity<Selectable::Transition>, std::string_view name) {
    if (name == "None") return 0;
    if (name == "ColorTint") return 1;
    return std::nullopt;
}

}  // namespace engine
