/*
 * Keeps an on/off control, its graphic and its group in step. Clicks and both setters end in Set,
 * which may refuse, then stores the state, updates the graphic, has the group turn its other
 * toggles off and last raises the event. The group lists a toggle only while it is enabled, so an
 * inactive one changes without regard to the group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER_CLASS(Toggle, Selectable)

void Toggle::Describe(ClassBuilder<Toggle>& c) {
    c.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_)
        .Field("onValueChanged", &Toggle::onValueChanged_);
}

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      isOn_(other.isOn_),
      graphic_(other.graphic_),
      group_(other.group_),
      onValueChanged_(other.onValueChanged_) {}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    // group_ itself is kept, so the next OnEnable can register again.
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    if (group && IsActive()) {
        group->Register(*this);
        // Joining while on turns off the members that were on, and raises their events.
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = IsActive() ? group_.Get() : nullptr;
    // The last toggle on in a group that needs one keeps it.
    if (!on && group && !group->AllowSwitchOff()) {
        bool another = false;
        for (const Ref<Toggle>& t : group->Toggles())
            another = another || (t.Get() && t.Get() != this && t->isOn_);
        if (!another) return;
    }
    // Stored before the group acts, so listeners of the toggles it turns off already see this one
    // on.
    isOn_ = on;
    ShowGraphic();
    if (on && group) group->NotifyToggleOn(*this, notify);
    // Comes last because a listener may destroy this toggle.
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
