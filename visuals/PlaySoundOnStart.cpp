/*
 * Starts a sound from the enable, start and disable callbacks, each behind its own flag, and keeps
 * the latest handle so that OnDisable can fade that sound out.
 */
#include "visuals/PlaySoundOnStart.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "visuals/SoundAttribute.h"

REGISTER_CLASS(PlaySoundOnStart, engine::Behaviour)

void PlaySoundOnStart::Describe(engine::ClassBuilder<PlaySoundOnStart>& c) {
    c.Field("audioID", &PlaySoundOnStart::audioID)
        .Field("PlayOnStart", &PlaySoundOnStart::PlayOnStart)
        .Field("PlayOnEnable", &PlaySoundOnStart::PlayOnEnable)
        .Field("PlayOnDisable", &PlaySoundOnStart::PlayOnDisable)
        .Field("StopOnDisable", &PlaySoundOnStart::StopOnDisable)
        .Annotate(SoundAttribute{"audioID"});
    c.Operation("Play", &PlaySoundOnStart::Play);
}

void PlaySoundOnStart::Play() {
    if (audioID.empty()) return;
    // The new handle replaces the one before, so an earlier sound still playing is no longer
    // reached by the fade in OnDisable.
    sound = engine::AudioSystem::Main().PlayAttached(audioID, Owner());
}

void PlaySoundOnStart::Start() {
    if (PlayOnStart) Play();
}

void PlaySoundOnStart::OnEnable() {
    if (PlayOnEnable) Play();
}

void PlaySoundOnStart::OnDisable() {
    if (PlayOnDisable) Play();
    if (!StopOnDisable || !sound) return;
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    if (audio.IsPlaying(sound)) {
        audio.Detach(sound);
        // Set before the fade begins, so that the sound ends with it instead of playing on
        // unheard.
        audio.SetStopAfterFade(sound, true);
        audio.FadeOut(sound, kStopFade);
    }
    sound = {};
}
