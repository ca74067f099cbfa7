/*
 * Holds the list of member toggles and turns off those that must yield. Toggle calls in to
 * register, unregister or report that it was turned on, and the group calls Set back on its
 * members. Set reads allowSwitchOff_ in turn, so a sweep raises that flag and restores it
 * afterwards.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_CLASS(ToggleGroup, Behaviour)

void ToggleGroup::Describe(ClassBuilder<ToggleGroup>& c) {
    c.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t.Get() && t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff_;
    // Otherwise Set would refuse to turn off the last toggle still on.
    allowSwitchOff_ = true;
    // Indexed, since listeners run by Set may change toggles_ and invalidate iterators.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        if (Toggle* t = toggles_[i].Get()) t->Set(false, notify);
    }
    allowSwitchOff_ = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const Ref<Toggle>& t : toggles_) {
        if (t == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Entries whose toggle no longer resolves are dropped as well.
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return !t.Get() || t == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    const bool allowed = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        if (t && t != &on) t->Set(false, notify);
    }
    allowSwitchOff_ = allowed;
}

}  // namespace engine
