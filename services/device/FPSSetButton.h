#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"

// A settings button that picks the frame rate the camera aims at, and shows its mark while its rate is the one in
// force.
class FPSSetButton : public engine::Behaviour {
public:
    // The button of this object when none is authored.
    engine::Ref<engine::Button> Button;
    // 0 or less is the device's highest rate.
    int TargetFPS = -1;
    engine::Ref<engine::Object> ActiveMark;

    // The enabled buttons; rarely more than the settings window's few.
    static inline std::vector<engine::Ref<FPSSetButton>> activeButtons = [] {
        std::vector<engine::Ref<FPSSetButton>> list;
        list.reserve(4);
        return list;
    }();

    // Sets the camera's rate to this button's and refreshes every enabled button's mark.
    void ApplyFPS();
    // Shows the mark exactly when the camera's rate is this button's.
    void RefreshTick();

    static void Describe(engine::ClassBuilder<FPSSetButton>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
