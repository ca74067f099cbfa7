#pragma once

#include <memory>

namespace engine {

class AudioClip;

// What actually makes sound. The audio system keeps all bookkeeping (handles, categories, fades, the record) and
// tells the backend only to start, adjust and stop voices, and asks whether a voice still plays.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice and answers its id, or -1 when it cannot play.
    virtual int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    // False once the voice played to its end or was stopped.
    virtual bool IsPlaying(int voice) const = 0;
    // Called once a frame with the frame's real length.
    virtual void Advance(float seconds) = 0;
    // Whether sound reaches a device (false for the silent backend).
    virtual bool Audible() const = 0;
};

}  // namespace engine
