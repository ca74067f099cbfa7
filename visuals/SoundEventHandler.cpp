/*
 * Starts sounds attached to the owning object and keeps one of them by its handle and the id of
 * its end listener, where 0 means nobody listens. Starting a sound replaces both; stopping it, or
 * hearing that it ended, clears both, so the two must change together.
 */
#include "visuals/SoundEventHandler.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassRegistry.h"
#include "player/Player.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(SoundEventHandler, engine::Behaviour)

void SoundEventHandler::Describe(engine::ClassBuilder<SoundEventHandler>& c) {
    c.Field("preventOverlap", &SoundEventHandler::preventOverlap)
        .Field("remainOnDestroy", &SoundEventHandler::remainOnDestroy);
    c.Operation("playSound", &SoundEventHandler::playSound)
        .Operation("stopSound", &SoundEventHandler::stopSound)
        .Operation("stopPermanent", &SoundEventHandler::stopPermanent);
}

void SoundEventHandler::playSound(const std::string& soundID) {
    const Player* shown = Player::Active();
    // Refused before the held sound is touched, so such a call leaves it playing.
    if (!SoundManager::sfx() || !shown || !shown->Loaded() || soundID.empty()) return;
    if (player && preventOverlap) stopSound(-1.0f);
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    // An earlier sound still heard (overlap allowed) ends unheard: only the held one is listened to.
    if (endedListener_ != 0) audio.RemoveCompletelyPlayed(player, endedListener_);
    endedListener_ = 0;
    player = audio.PlayAttached(soundID, Owner());
    if (!player || remainOnDestroy) return;
    // A Ref instead of this, because the component may be gone when the sound ends; Get then gives
    // null.
    engine::Ref<SoundEventHandler> self(this);
    endedListener_ = audio.OnCompletelyPlayed(player, [self](engine::SoundHandle sound) {
        if (SoundEventHandler* handler = self.Get()) handler->OnSoundEnded(sound);
    });
}

void SoundEventHandler::stopSound(float fade) {
    if (!player) return;
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    // The listener leaves before the stop, so the end of a sound let go here does not reach
    // OnSoundEnded.
    if (endedListener_ != 0) audio.RemoveCompletelyPlayed(player, endedListener_);
    endedListener_ = 0;
    audio.SetStopAfterFade(player, fade > 0.0f);
    if (fade > 0.0f) {
        audio.FadeOut(player, fade);
    } else {
        audio.Stop(player);
    }
    player = {};
}

void SoundEventHandler::OnSoundEnded(engine::SoundHandle sound) {
    // A late end of an earlier sound must not drop the newer one held now.
    if (sound != player) return;
    endedListener_ = 0;
    player = {};
}

void SoundEventHandler::OnDestroy() {
    stopSound(-1.0f);
}
