/*
 * Plays clips as voices, each holding one mixer channel and a chunk that points into cached
 * samples. Start and SetPitch both go through Play, which fetches the samples from Pitched, and
 * that in turn builds on Load. Release undoes Play, and Advance moves the clock and drops voices
 * that have ended. Since channels are reused, channelOwner_ decides whether a voice still holds
 * its channel, and each touch of a channel checks it first.
 */
#include "engine/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kPitchSteps = 100;  // resampled copies are made per hundredth of pitch
}  // namespace

namespace {
// A machine without sound cards (a server, a container) still has the ALSA library, which prints a page of
// complaints when probed; such machines are asked only through the sound servers, if any.
void AvoidEmptyAlsa() {
    // A driver chosen through the environment is left alone.
    if (std::getenv("SDL_AUDIODRIVER")) return;
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    // A missing or empty list counts as having no cards.
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos) return;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
}
}  // namespace

std::unique_ptr<AudioBackend> SdlMixerBackend::Open() {
    AvoidEmptyAlsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silently");
        return nullptr;
    }
    // The final 0 allows no change of format, so SDL converts for the device and the samples stay
    // 16-bit, as the resampler expects.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Info(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<AudioBackend>(new SdlMixerBackend(frequency, channels));
}

SdlMixerBackend::SdlMixerBackend(int frequency, int channels)
    : frequency_(frequency), channels_(channels), channelOwner_(kChannels, -1) {}

SdlMixerBackend::~SdlMixerBackend() {
    // Everything is silenced first, because the playing chunks point into the sample caches that
    // go away with this object.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        Release(id, v);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlMixerBackend::Samples* SdlMixerBackend::Load(const std::string& path) {
    auto it = clips_.find(path);
    // A failed load leaves an empty entry behind, so a bad file is logged once and not read again.
    if (it != clips_.end()) return it->second.data.empty() ? nullptr : &it->second;
    // Adding to a std::map does not move its other entries, so pointers handed out earlier stay
    // valid.
    Samples& s = clips_[path];
    // The mixer converts any file it reads into the device's format, which is what the resampler works on.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("Audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    s.data.resize(chunk->alen / sizeof(int16_t));
    std::memcpy(s.data.data(), chunk->abuf, s.data.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    return s.data.empty() ? nullptr : &s;
}

const SdlMixerBackend::Samples* SdlMixerBackend::Pitched(const std::string& path, float pitch) {
    const Samples* base = Load(path);
    if (!base) return nullptr;
    // Pitch is rounded to hundredths and held between 0.01 and 4; 1.004 becomes step 100, which
    // needs no copy.
    int step = std::clamp(static_cast<int>(std::lround(pitch * kPitchSteps)), 1, 4 * kPitchSteps);
    if (step == kPitchSteps) return base;
    auto key = std::make_pair(path, step);
    auto it = pitched_.find(key);
    if (it != pitched_.end()) return &it->second;
    double ratio = static_cast<double>(step) / kPitchSteps;
    size_t frames = base->data.size() / static_cast<size_t>(channels_);
    // A higher pitch reads the clip faster and so needs fewer frames: 1000 frames at pitch 2
    // become 500.
    size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / ratio);
    Samples& out = pitched_[key];
    out.data.resize(outFrames * static_cast<size_t>(channels_));
    for (size_t f = 0; f < outFrames; ++f) {
        // Each output frame is blended from the two source frames around its position. At ratio
        // 1.5, frame 3 reads position 4.5, halfway between frames 4 and 5.
        double src = static_cast<double>(f) * ratio;
        size_t i = static_cast<size_t>(src);
        double t = src - static_cast<double>(i);
        // The last frame has no successor, so it is blended with itself.
        size_t j = std::min(i + 1, frames - 1);
        for (int c = 0; c < channels_; ++c) {
            double a = base->data[i * channels_ + c], b = base->data[j * channels_ + c];
            out.data[f * channels_ + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return &out;
}

SdlMixerBackend::Voice* SdlMixerBackend::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

bool SdlMixerBackend::Play(int id, Voice& v, double fromSeconds) {
    const Samples* s = Pitched(v.path, v.pitch);
    if (!s) return false;
    size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels_);
    size_t totalFrames = s->data.size() / static_cast<size_t>(channels_);
    // Clip seconds map to pitched frames at frequency * pitch per clip second.
    size_t startFrame = static_cast<size_t>(fromSeconds * frequency_ / std::max(0.01f, v.pitch));
    // Nothing is left to play from here. One second into a clip at 44100 Hz and pitch 2 is frame
    // 22050 of the copy.
    if (startFrame >= totalFrames) return false;
    v.chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(s->data.data())) + startFrame * frameBytes,
                          static_cast<Uint32>((totalFrames - startFrame) * frameBytes));
    if (!v.chunk) return false;
    int channel = Mix_PlayChannel(-1, v.chunk, v.loop ? -1 : 0);
    // The mixer answers -1 when no channel is free. The chunk is freed and cleared here so that
    // Release cannot free it again.
    if (channel < 0 || channel >= kChannels) {
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
        return false;
    }
    v.channel = channel;
    v.chunkOffset = fromSeconds;
    v.startedAt = now_;
    // The mixer may hand out a channel whose earlier voice just ended; that voice reads as ended from now on.
    channelOwner_[static_cast<size_t>(channel)] = id;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return true;
}

void SdlMixerBackend::Release(int id, Voice& v) {
    // The channel may already belong to a newer voice, which must not be cut off.
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id) {
        Mix_HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = -1;
    }
    v.channel = -1;
    if (v.chunk) Mix_FreeChunk(v.chunk);  // a quick-loaded chunk frees only itself, never the samples
    v.chunk = nullptr;
}

int SdlMixerBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) {
    if (!clip) return -1;
    int id = nextId_++;
    Voice v;
    v.path = clip->Path();
    v.pitch = pitch;
    v.volume = volume;
    v.loop = loop;
    // The voice is stored before it plays, as Play fills in the channel and chunk of the stored
    // one; a failed start takes it out again.
    Voice& stored = voices_.emplace(id, std::move(v)).first->second;
    if (!Play(id, stored, 0.0)) {
        voices_.erase(id);
        return -1;
    }
    return id;
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    // Kept unclamped, and used again when SetPitch restarts the voice.
    v->volume = volume;
    if (IsPlaying(voice)) {
        Mix_Volume(v->channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlMixerBackend::SetPitch(int voice, float pitch) {
    if (!IsPlaying(voice)) return;
    Voice& v = *Find(voice);
    // A change within the same hundredth would pick the same samples, so the sound goes on
    // undisturbed.
    if (std::lround(pitch * kPitchSteps) == std::lround(v.pitch * kPitchSteps)) return;
    // Backend time times pitch gives clip time: two seconds at pitch 1.5 from the start is 3.0
    // clip seconds. It must be worked out before the pitch changes.
    double played = v.chunkOffset + (now_ - v.startedAt) * v.pitch;
    // The old channel and chunk must go before Play overwrites both fields.
    Release(voice, v);
    v.pitch = pitch;
    if (!Play(voice, v, played)) voices_.erase(voice);
}

void SdlMixerBackend::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Release(voice, *v);
    voices_.erase(voice);
}

bool SdlMixerBackend::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == voice && Mix_Playing(v.channel) != 0;
}

void SdlMixerBackend::Advance(float seconds) {
    // This is the only clock behind startedAt, so positions are as fine as the calls to Advance.
    now_ += seconds;
    // A voice whose channel went quiet has ended; its chunk can go.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (IsPlaying(it->first)) {
            ++it;
            continue;
        }
        // Erasing alone would leak the chunk, as Voice does not free it.
        Release(it->first, it->second);
        it = voices_.erase(it);
    }
}

}  // namespace engine
