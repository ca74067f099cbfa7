#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Mono 16-bit PCM samples as the bytes of a plain WAV file, the form the game's sound files take.
class WaveWriter {
public:
    static std::string Encode(std::span<const int16_t> samples, uint32_t rate);
};

}  // namespace engine
