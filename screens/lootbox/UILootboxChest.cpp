/*
 * Drives one chest's look and sound. UpdateBox passes the state to the animator and the badge,
 * while the animation clips start the particle effects through the operations registered in
 * Describe. Each part is checked before use, so a chest that lacks one still works with the rest.
 */
#include "screens/lootbox/UILootboxChest.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/DoubleShortenedHelper.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(UILootboxChest, engine::Behaviour)

void UILootboxChest::Describe(engine::ClassBuilder<UILootboxChest>& c) {
    c.Field("_anim", &UILootboxChest::_anim)
        .Field("_count", &UILootboxChest::_count)
        .Field("_countText", &UILootboxChest::_countText)
        .Field("_openEffect", &UILootboxChest::_openEffect)
        .Field("_landEffect", &UILootboxChest::_landEffect);
    // The chest's clips call these at the burst and at the landing.
    c.Operation("PlayOpenEffect", &UILootboxChest::PlayOpenEffect);
    c.Operation("PlayLandEffect", &UILootboxChest::PlayLandEffect);
}

// Missing parts are only logged. The two effects are not reported, so a chest may go without them.
void UILootboxChest::Awake() {
    const auto missing = [this](const char* part) {
        engine::Log::Error("Lootbox chest '" + Owner().Name() + "' has no " + part);
    };
    if (!_anim) missing("Anim");
    if (!_count) missing("Count");
    if (!_countText) missing("CountText");
}

void UILootboxChest::OnEnable() {
    // A chest that is shown again must not go on with an effect from its last showing.
    if (engine::ParticleSystem* effect = _openEffect.Get()) effect->Stop();
    if (engine::ParticleSystem* effect = _landEffect.Get()) effect->Stop();
}

void UILootboxChest::UpdateBox(bool isOpened, double remaining) {
    if (engine::Animator* anim = _anim.Get()) {
        anim->SetBool(kOpened, isOpened);
        // With 3 left the chest is not empty and its badge shows; at 0 or below it is empty and
        // the badge is hidden.
        anim->SetBool(kEmpty, remaining <= 0.0);
    }
    if (engine::UIImage* badge = _count.Get()) badge->Owner().SetActive(remaining > 0.0);
    if (engine::Text* text = _countText.Get()) text->SetText(DoubleShortenedHelper::ToStringShortened(remaining));
}

// Plays the sound only; the opened look comes from UpdateBox.
void UILootboxChest::Click() {
    PlaySound(kClickSound);
}

void UILootboxChest::PlaySound(std::string_view name) {
    SoundManager::Play(name);
}

void UILootboxChest::PlayOpenEffect() {
    if (engine::ParticleSystem* effect = _openEffect.Get()) effect->Play();
}

void UILootboxChest::PlayLandEffect() {
    if (engine::ParticleSystem* effect = _landEffect.Get()) effect->Play();
}
