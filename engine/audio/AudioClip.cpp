#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <filesystem>

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string name) {
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    float length = kFallbackLength;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The WAV reader needs no audio device, so headless runs know how long each sound lasts.
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &buffer, &bytes)) {
        int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes > 0 && spec.freq > 0)
            length = static_cast<float>(bytes / frameBytes) / static_cast<float>(spec.freq);
        SDL_FreeWAV(buffer);
    } else {
        Log::Error("Audio: cannot read " + path + ": " + SDL_GetError());
    }
    return std::make_shared<AudioClip>(std::move(name), path, length);
}

}  // namespace engine
