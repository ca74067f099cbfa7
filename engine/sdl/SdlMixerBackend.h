#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Plays through SDL_mixer. The mixer has no pitch control, so a pitched sound plays a resampled copy of its
// samples (made once per clip and pitch); a pitch change while playing goes on from the same point of the clip.
class SdlMixerBackend final : public AudioBackend {
public:
    // The backend on the default device, or none (with one info line) when no device opens, as on a server.
    static std::unique_ptr<AudioBackend> Open();
    ~SdlMixerBackend() override;

    int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void Advance(float seconds) override;
    bool Audible() const override { return true; }

private:
    SdlMixerBackend(int frequency, int channels);
    struct Samples {
        std::vector<int16_t> data;  // interleaved, device format
    };
    struct Voice {
        int channel = -1;
        std::string path;
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        double startedAt = 0.0;      // backend time when the current chunk began
        double chunkOffset = 0.0;    // clip seconds into the samples where the current chunk begins
        Mix_Chunk* chunk = nullptr;  // points into a cached sample buffer
    };
    const Samples* Load(const std::string& path);
    const Samples* Pitched(const std::string& path, float pitch);
    bool Play(int id, Voice& v, double fromSeconds);
    void Release(int id, Voice& v);
    Voice* Find(int voice);

    int frequency_;
    int channels_;
    double now_ = 0.0;
    std::map<std::string, Samples> clips_;
    std::map<std::pair<std::string, int>, Samples> pitched_;
    // Voice ids are never reused, so a late question about an ended voice cannot land on a newer one.
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 0;
    std::vector<int> channelOwner_;  // voice id per mixer channel, -1 when free
};

}  // namespace engine
