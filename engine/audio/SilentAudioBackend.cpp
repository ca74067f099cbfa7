#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

int SilentAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) {
    Voice v;
    v.playing = true;
    v.loop = loop;
    v.remaining = clip ? clip->Length() : 0.0f;
    v.pitch = pitch;
    v.volume = volume;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].playing) {
            voices_[i] = v;
            return static_cast<int>(i);
        }
    }
    voices_.push_back(v);
    return static_cast<int>(voices_.size()) - 1;
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
    if (voice < 0 || static_cast<size_t>(voice) >= voices_.size()) return nullptr;
    return &voices_[static_cast<size_t>(voice)];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
    if (voice < 0 || static_cast<size_t>(voice) >= voices_.size()) return nullptr;
    return &voices_[static_cast<size_t>(voice)];
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void SilentAudioBackend::SetPitch(int voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void SilentAudioBackend::Stop(int voice) {
    if (Voice* v = Find(voice)) v->playing = false;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

void SilentAudioBackend::Advance(float seconds) {
    for (Voice& v : voices_) {
        if (!v.playing || v.loop) continue;
        v.remaining -= seconds * (v.pitch > 0.0f ? v.pitch : 0.0f);
        if (v.remaining <= 0.0f) v.playing = false;
    }
}

float SilentAudioBackend::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

}  // namespace engine
