/*
 * Ties an animator flag to the rain panel's state while the view is up. Enabling the view finds
 * the animator, subscribes and catches up with a bonus already running; disabling it ends the
 * subscription. The callback captures this, so the token must be released before the entity goes.
 */
#include "world/EntityCrooner.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "screens/boiler/UIRainPanel.h"

REGISTER_CLASS(EntityCrooner, EntityBase)

// An entity taken down with its view still up never hears OnViewDisable.
EntityCrooner::~EntityCrooner() {
    UIRainPanel::OnActiveStateChanged.Unsubscribe(rainToken_);
}

void EntityCrooner::OnViewEnable() {
    EntityBase::OnViewEnable();
    engine::Object* view = ViewGameObject();
    animator = view ? view->GetComponentInChildren<engine::Animator>() : nullptr;
    if (!animator) return;
    // Keeps a second enable, with no disable between, from subscribing twice.
    if (!rainToken_.IsSet())
        rainToken_ = UIRainPanel::OnActiveStateChanged.Subscribe([this](bool on) { SetActive(on); });
    if (EntityFarmSettings::BonusGet("bRain")) SetActive(true);
}

void EntityCrooner::OnViewDisable() {
    EntityBase::OnViewDisable();
    UIRainPanel::OnActiveStateChanged.Unsubscribe(rainToken_);
    rainToken_ = {};
}

void EntityCrooner::SetActive(bool isEnabled) {
    if (engine::Animator* machine = animator.Get()) machine->SetBool("IsSinging", isEnabled);
}
