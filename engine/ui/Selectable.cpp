/*
 * Turns pointer events, the interactable flag and canvas groups into one state, and that state
 * into a tint on the target graphic. The event handlers set their flags and call UpdateState,
 * which picks the colour and either applies it at once or arms a fade. Update then carries the
 * fade on, frame by frame, through tintFrom_, tintTo_ and fade_.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

ENGINE_REGISTER_CLASS(Selectable, Behaviour)

void Selectable::Describe(ClassBuilder<Selectable>& c) {
    c.Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition_)
        .Field("colors", &Selectable::colors_)
        .Field("targetGraphic", &Selectable::targetGraphic_);
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Drops the press, so a control made interactable again does not come back as pressed. The
    // pointer-inside flag stays and can bring the highlight back.
    if (!on) pointerDown_ = false;
    UpdateState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Of(Owner()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the last state's tint.
    if (Graphic* old = targetGraphic_.Get()) old->SetTint(Color::White());
    targetGraphic_ = graphic;
    UpdateState(true);
}

Selectable::SelectionState Selectable::CurrentState() const {
    // The order is the priority: disabled beats pressed, and pressed beats highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
    UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateState(false);
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic_.Get()) g->SetTint(Color::White());
}

void Selectable::UpdateState(bool instant) {
    Graphic* g = targetGraphic_.Get();
    if (!g || transition_ != Transition::ColorTint) return;
    Color target = colors_.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            target = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            target = colors_.pressedColor;
            break;
        case SelectionState::Disabled:
            target = colors_.disabledColor;
            break;
    }
    target = target * colors_.colorMultiplier;
    // Starting from the tint shown now lets a fade that interrupts another go on without a jump.
    tintFrom_ = g->Tint();
    tintTo_ = target;
    // A duration of zero or less is applied at once, so it starts no fade that Update would divide
    // by it.
    fade_ = instant || colors_.fadeDuration <= 0.0f ? 1.0f : 0.0f;
    if (fade_ >= 1.0f) g->SetTint(target);
}

void Selectable::Update() {
    if (fade_ >= 1.0f) return;
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    // With a fade of 0.1 s and frames of 0.025 s, fade_ goes 0.25, 0.5, 0.75, 1.
    fade_ = Mathf::Clamp01(fade_ + Owner().GetRuntime().Time().UnscaledDelta() / colors_.fadeDuration);
    g->SetTint(Color::Lerp(tintFrom_, tintTo_, fade_));
}

}  // namespace engine
