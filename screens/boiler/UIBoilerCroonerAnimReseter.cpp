/*
 * Keeps the singer's kSinging flag in step with the rain: OnEnable reads the present state from
 * the bonus, and UIRainPanel's event brings later changes. The subscription lasts from Awake to
 * OnDestroy, so changes arrive while the component is disabled too.
 */
#include "screens/boiler/UIBoilerCroonerAnimReseter.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "screens/boiler/UIRainPanel.h"

REGISTER_CLASS(UIBoilerCroonerAnimReseter, engine::Behaviour)

void UIBoilerCroonerAnimReseter::Describe(engine::ClassBuilder<UIBoilerCroonerAnimReseter>& c) {
    c.Field("rainBonusName", &UIBoilerCroonerAnimReseter::rainBonusName);
}

// The token and the cached animator are left out: with a copied token one object's end would
// cancel the other's subscription, and the copy finds its own singer.
UIBoilerCroonerAnimReseter::UIBoilerCroonerAnimReseter(const UIBoilerCroonerAnimReseter& other)
    : engine::Behaviour(other), rainBonusName(other.rainBonusName) {}

// Covers an end without OnDestroy; otherwise the token is already empty.
UIBoilerCroonerAnimReseter::~UIBoilerCroonerAnimReseter() {
    UIRainPanel::OnActiveStateChanged.Unsubscribe(rainToken_);
}

void UIBoilerCroonerAnimReseter::Awake() {
    crooner_ = Owner().GetComponentInChildren<engine::Animator>(true);
    engine::Ref<UIBoilerCroonerAnimReseter> self(this);
    rainToken_ = UIRainPanel::OnActiveStateChanged.Subscribe([self](bool on) {
        if (UIBoilerCroonerAnimReseter* singer = self.Get()) singer->SetActive(on);
    });
}

void UIBoilerCroonerAnimReseter::OnDestroy() {
    UIRainPanel::OnActiveStateChanged.Unsubscribe(rainToken_);
    rainToken_ = {};
}

void UIBoilerCroonerAnimReseter::OnEnable() {
    SetActive(EntityFarmSettings::BonusGet(rainBonusName) != nullptr);
}

engine::Animator* UIBoilerCroonerAnimReseter::Crooner() {
    if (!crooner_) crooner_ = Owner().GetComponentInChildren<engine::Animator>(true);
    return crooner_.Get();
}

void UIBoilerCroonerAnimReseter::SetActive(bool singing) {
    if (engine::Animator* singer = Crooner()) singer->SetBool(kSinging, singing);
}
