/*
 * Simulates playback with a map from voice id to the clip time left. Start adds an entry, and
 * Advance counts it down and erases it once the time is used up. IsPlaying only checks for the
 * entry, so ended, stopped and unknown voices look the same.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

int SilentAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) {
    Voice v;
    v.loop = loop;
    // Without a clip the length is zero, so a voice that does not loop ends at the next Advance.
    v.remaining = clip ? clip->Length() : 0.0f;
    v.pitch = pitch;
    v.volume = volume;
    int id = nextId_++;
    voices_.emplace(id, v);
    return id;
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void SilentAudioBackend::SetPitch(int voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void SilentAudioBackend::Stop(int voice) {
    voices_.erase(voice);
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v != nullptr;
}

void SilentAudioBackend::Advance(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Pitch scales the time used: 2 clip seconds at pitch 2 last 1 second. At pitch 0 the
        // voice stands still.
        if (!v.loop) v.remaining -= seconds * (v.pitch > 0.0f ? v.pitch : 0.0f);
        if (!v.loop && v.remaining <= 0.0f) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

float SilentAudioBackend::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

}  // namespace engine
