#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps time: each voice lasts its clip's length divided by its pitch, so sounds end, notify and
// free their handles exactly as they would with a device. Used headless, in tests and when no device opens.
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

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float remaining = 0.0f;  // clip seconds left at pitch one
        float pitch = 1.0f;
        float volume = 1.0f;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    std::vector<Voice> voices_;
};

}  // namespace engine
