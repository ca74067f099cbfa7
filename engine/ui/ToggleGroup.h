#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

// Toggles of which at most one is on; unless all may be off, exactly one (once one has been on).
class ToggleGroup : public UIBehaviour {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool AnyTogglesOn() const;
    // The toggles that belong to it and are enabled.
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }
    void SetAllTogglesOff(bool notify = true);

    static void Describe(ClassBuilder<ToggleGroup>& c);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns the others off when `on` was turned on.
    void NotifyToggleOn(Toggle& on, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
