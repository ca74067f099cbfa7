#include "engine/audio/WaveWriter.h"

namespace engine {

namespace {

// WAV is little-endian whatever the machine.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WaveWriter::Encode(std::span<const int16_t> samples, uint32_t rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);        // the format block's size
    Put(out, 1, 2);         // PCM
    Put(out, 1, 2);         // one channel
    Put(out, rate, 4);      // samples a second
    Put(out, rate * 2, 4);  // bytes a second
    Put(out, 2, 2);         // bytes a sample
    Put(out, 16, 2);        // bits a sample
    out += "data";
    Put(out, dataBytes, 4);
    for (int16_t sample : samples)
        Put(out, static_cast<uint16_t>(sample), 2);
    return out;
}

}  // namespace engine
