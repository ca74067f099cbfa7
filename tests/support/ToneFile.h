#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// A mono 16-bit sine tone of the given length, written as a plain WAV into the temp folder. The file name
// carries the process id: ctest runs test processes side by side.
inline std::string WriteTone(const std::string& name, float seconds, uint32_t rate = 8000) {
    auto path =
        (std::filesystem::temp_directory_path() / ("town_tone_" + std::to_string(::getpid()) + "_" + name + ".wav"))
            .string();
    const uint32_t samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(7000 * std::sin(i * 0.25))));
    return path;
}

}  // namespace testsupport
