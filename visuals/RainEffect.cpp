/*
 * Switches an animator and the music whenever the rain panel reports a change of its active state.
 * The subscription made in Awake is given up in OnDestroy, and the destructor does so too.
 */
#include "visuals/RainEffect.h"

#include "engine/reflect/ClassRegistry.h"
#include "screens/boiler/UIRainPanel.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(RainEffect, engine::Behaviour)

void RainEffect::Describe(engine::ClassBuilder<RainEffect>& c) {
    c.Field("Effect", &RainEffect::Effect);
}

// The token is not copied: it belongs to the other object's subscription, and the copy gets its
// own in Awake.
RainEffect::RainEffect(const RainEffect& other) : engine::Behaviour(other), Effect(other.Effect) {}

RainEffect::~RainEffect() {
    UIRainPanel::OnActiveStateChanged.Unsubscribe(rainToken_);
}

void RainEffect::Awake() {
    engine::Ref<RainEffect> self(this);
    rainToken_ = UIRainPanel::OnActiveStateChanged.Subscribe([self](bool on) {
        if (RainEffect* rain = self.Get()) rain->SetActive(on);
    });
}

void RainEffect::OnDestroy() {
    UIRainPanel::OnActiveStateChanged.Unsubscribe(rainToken_);
    // Emptied so that the destructor does not present the used token again.
    rainToken_ = {};
}

void RainEffect::SetActive(bool enabled) {
    if (engine::Animator* effect = Effect.Get()) effect->Play(enabled ? On : Off);
    // The sound manager chooses the rain music or the ordinary one as it starts the music again.
    SoundManager::StopMusic();
    SoundManager::PlayMusic();
}
