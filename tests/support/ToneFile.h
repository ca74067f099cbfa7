#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WaveWriter.h"

namespace testsupport {

// A mono 16-bit sine tone of the given length, written as a plain WAV into the temp folder. The file name
// carries the process id: ctest runs test processes side by side.
inline std::string WriteTone(const std::string& name, float seconds, uint32_t rate = 8000) {
    auto path =
        (std::filesystem::temp_directory_path() / ("town_tone_" + std::to_string(::getpid()) + "_" + name + ".wav"))
            .string();
    std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(7000 * std::sin(static_cast<double>(i) * 0.25));
    std::ofstream(path, std::ios::binary) << engine::WaveWriter::Encode(samples, rate);
    return path;
}

}  // namespace testsupport
