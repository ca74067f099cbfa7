/*
 * Opens the registered window with a given text and closes it through its own button.
 */
#include "services/device/UISystemInfo.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UISystemInfo, WindowBase)

void UISystemInfo::Describe(engine::ClassBuilder<UISystemInfo>& c) {
    c.Field("closeButton", &UISystemInfo::closeButton).Field("infoText", &UISystemInfo::infoText);
}

void UISystemInfo::Awake() {
    WindowBase::Awake();
    // The listener keeps a reference to look up, not a bare pointer, so a click after the window
    // has gone does nothing.
    engine::Ref<UISystemInfo> self(this);
    if (engine::Button* close = closeButton.Get()) {
        close->OnClick().AddListener([self] {
            if (UISystemInfo* window = self.Get()) window->Close();
        });
    }
}

void UISystemInfo::Show(const std::string& text) {
    UISystemInfo* window = GetElement<UISystemInfo>();
    if (!window) {
        engine::Log::Error("The system information window is not in the scene");
        return;
    }
    // Set before opening; a missing label still lets the window open.
    if (engine::Text* label = window->infoText.Get()) label->SetText(text);
    window->Open();
}
