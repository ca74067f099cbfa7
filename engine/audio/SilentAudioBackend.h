#pragma once

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps time: each voice lasts its clip's length divided by its pitch, so sounds end, notify and
// free their handles exactly as they would with a device. Used headless, in tests and when no device opens. Voice
// ids are never reused, so a late question about an ended voice cannot land on a newer one.
class SilentAudioBackend final : public AudioBackend {
public:
    int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void Advance(float seconds) override;
    bool Audible() const override { return false; }

    float VolumeOf(int voice) const;
    // The id of the voice started last, -1 before the first.
    int LastStarted() const { return nextId_ - 1; }

private:
    struct Voice {
        bool loop = false;
        float remaining = 0.0f;  // clip seconds left at pitch one
        float pitch = 1.0f;
        float volume = 1.0f;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 0;
};

}  // namespace engine
