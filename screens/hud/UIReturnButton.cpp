/*
 * Offers a window again from the HUD: Activate shows the button and subscribes it to the
 * video-ready event and to its own click, and Deactivate undoes both. The glow and the click each
 * ask for readiness themselves, so the event only prompts a fresh look at the glow. Awake
 * registers the instance and starts hidden, so nothing is heard until Activate is called.
 */
#include "screens/hud/UIReturnButton.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/ExtensionsText.h"
#include "gui/GUIManager.h"
#include "screens/return/UIReturnInterface.h"
#include "screens/hud/SoaringText.h"
#include "services/AdsVelmora.h"

REGISTER_CLASS(UIReturnButton, engine::Behaviour)

void UIReturnButton::Describe(engine::ClassBuilder<UIReturnButton>& c) {
    c.Field("shine", &UIReturnButton::shine)
        .Field("button", &UIReturnButton::button)
        .Field("MessageTag", &UIReturnButton::MessageTag);
}

UIReturnButton::~UIReturnButton() {
    AdsVelmora::OnVideoReady.Unsubscribe(readyToken_);
}

void UIReturnButton::Awake() {
    instance_ = this;
    Deactivate();
}

void UIReturnButton::OnDestroy() {
    StopListening();
    // Only the registered instance clears the slot, so destroying another one leaves it in place.
    if (instance_.Get() == this) instance_ = nullptr;
}

void UIReturnButton::StopListening() {
    AdsVelmora::OnVideoReady.Unsubscribe(readyToken_);
    readyToken_ = {};
    // This clears every listener added to the click in code, not just the one from Activate.
    if (engine::Button* target = button.Get()) target->OnClick().RemoveAllListeners();
}

void UIReturnButton::Activate() {
    // Shown twice, it still answers a press once.
    StopListening();
    engine::Ref<UIReturnButton> self(this);
    readyToken_ = AdsVelmora::OnVideoReady.Subscribe([self] {
        if (UIReturnButton* owner = self.Get()) owner->CheckVideoReady();
    });
    if (engine::Button* target = button.Get()) {
        target->OnClick().AddListener([self] {
            if (UIReturnButton* owner = self.Get()) owner->onButtonClick();
        });
        target->Owner().SetActive(true);
    }
    // The event tells only of later changes, so a video that was ready before the subscription has
    // to be asked for here.
    CheckVideoReady();
}

void UIReturnButton::Deactivate() {
    StopListening();
    if (engine::Button* target = button.Get()) target->Owner().SetActive(false);
}

void UIReturnButton::CheckVideoReady() {
    if (engine::Object* glow = shine.Get()) glow->SetActive(AdsVelmora::RewardVideoReady(kVideoTag));
}

void UIReturnButton::onButtonClick() {
    if (AdsVelmora::RewardVideoReady(kVideoTag)) {
        GUIManager::OpenWindow<UIReturnInterface>();
        Deactivate();
        return;
    }
    if (SoaringText* text = SoaringText::instance()) text->Init(ExtensionsText::Localize(MessageTag), kMessageSeconds);
}
