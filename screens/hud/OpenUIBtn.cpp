/*
 * Runs its link's OpenWindow when infoButton is clicked, or when the registered OpenUI operation
 * is called.
 */
#include "screens/hud/OpenUIBtn.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(OpenUIBtn, engine::Behaviour)

void OpenUIBtn::Describe(engine::ClassBuilder<OpenUIBtn>& c) {
    c.Field("infoButton", &OpenUIBtn::infoButton).Field("link", &OpenUIBtn::link);
    c.Operation("OpenUI", &OpenUIBtn::OpenUI);
}

void OpenUIBtn::Awake() {
    engine::Button* button = infoButton.Get();
    if (!button) return;
    // The Ref is checked at each click, so one that no longer resolves makes the click do nothing.
    engine::Ref<OpenUIBtn> self(this);
    button->OnClick().AddListener([self] {
        if (OpenUIBtn* opener = self.Get()) opener->OpenUI();
    });
}

void OpenUIBtn::OpenUI() {
    link.OpenWindow();
}
