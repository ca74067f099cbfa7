/*
 * Lets a button set the camera's target frame rate and mark whether its own rate is the current
 * one. Enabled buttons register in activeButtons, and a click applies the rate, then refreshes
 * each registered button. The camera holds the chosen rate; the buttons only compare against it.
 */
#include "services/device/FPSSetButton.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "world/GameCamera.h"

REGISTER_CLASS(FPSSetButton, engine::Behaviour)

void FPSSetButton::Describe(engine::ClassBuilder<FPSSetButton>& c) {
    c.Field("Button", &FPSSetButton::Button)
        .Field("TargetFPS", &FPSSetButton::TargetFPS)
        .Field("ActiveMark", &FPSSetButton::ActiveMark);
    c.Operation("ApplyFPS", &FPSSetButton::ApplyFPS).Operation("RefreshTick", &FPSSetButton::RefreshTick);
}

void FPSSetButton::Awake() {
    if (!Button) Button = GetComponent<engine::Button>();
}

void FPSSetButton::OnEnable() {
    if (engine::Button* button = Button.Get()) {
        engine::Ref<FPSSetButton> self(this);
        // The listener holds a Ref and checks it at the click, so a button already destroyed is
        // skipped.
        button->OnClick().AddListener([self] {
            if (FPSSetButton* me = self.Get()) me->ApplyFPS();
        });
    }
    activeButtons.push_back(engine::Ref<FPSSetButton>(this));
    RefreshTick();
}

void FPSSetButton::OnDisable() {
    if (engine::Button* button = Button.Get()) button->OnClick().RemoveAllListeners();
    // Destroyed buttons read as none and go with it.
    std::erase_if(activeButtons, [this](const engine::Ref<FPSSetButton>& b) { return !b || b.Get() == this; });
}

void FPSSetButton::ApplyFPS() {
    if (GameCamera* camera = GameCamera::Instance()) camera->TargetFPS(TargetFPS);
    // The list as it stands: what a mark switches on or off may disable a button, which leaves the list.
    const std::vector<engine::Ref<FPSSetButton>> buttons = activeButtons;
    for (const engine::Ref<FPSSetButton>& button : buttons)
        if (FPSSetButton* b = button.Get()) b->RefreshTick();
}

void FPSSetButton::RefreshTick() {
    const GameCamera* camera = GameCamera::Instance();
    // With buttons for 30 and 60, a camera reporting 60 lights the second mark and hides the
    // first; without a camera both are hidden.
    if (engine::Object* mark = ActiveMark.Get()) mark->SetActive(camera && TargetFPS == camera->TargetFPS());
}
