#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/reflect/ClassBuilder.h"

// The list of placeholder sounds, content/audio/tones.json: each sound's file, length, wave, loudness and notes,
// from which `town_game art` makes it. The notes share the length equally, one after another; a note of 0 is a rest.
//
//     {"class": "PlaceholderTones", "tones": [
//         {"name": "audio/coin.wav", "seconds": 0.33, "wave": "Sine", "volume": 0.5, "notes": [988, 1319]}]}
class PlaceholderTones : public engine::DataObject {
public:
    // Noise is softened white noise, like rain; its notes only say where it sounds and where it rests.
    enum class Wave { Sine, Square, Noise };

    struct Tone {
        std::string name;  // from the content folder, ending in .wav
        float seconds = 0.5f;
        Wave wave = Wave::Sine;
        float volume = 0.5f;  // of full scale
        std::vector<float> notes{440.0f};
        static void Describe(engine::ClassBuilder<Tone>& c);
    };

    // Mono 16-bit at this rate: enough for a placeholder, and small.
    static constexpr uint32_t kRate = 11025;

    std::vector<Tone> tones;

    static void Describe(engine::ClassBuilder<PlaceholderTones>& c) { c.Field("tones", &PlaceholderTones::tones); }

    // The tone's samples; the same every time for the same entry.
    static std::vector<int16_t> Render(const Tone& tone);
};

std::optional<int64_t> ReadEnumName(std::type_identity<PlaceholderTones::Wave>, std::string_view name);
