/*
 * Computes the samples of one listed sound. Render divides the length into equal notes, forms a
 * wave value from -1 to 1 for each sample, fades it at the note's ends and scales it by the
 * volume. The noise generator starts afresh in each call, so a tone doesn't depend on those
 * rendered before it.
 */
#include "app/PlaceholderTones.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PlaceholderTones, engine::DataObject)

namespace {

constexpr double kPi = 3.14159265358979323846;
// Each note rises and falls at its ends, so that notes and loops join without a click.
constexpr double kAttack = 0.005;
constexpr double kRelease = 0.03;

// The noise is the same on every run: its own generator with a fixed start, not the game's random source.
class NoiseSource {
public:
    // A xorshift step, scaled from 32 bits to the range -1 to 1. The state must start nonzero,
    // since zero would only ever yield zero.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 2463534242u;
};

}  // namespace

void PlaceholderTones::Tone::Describe(engine::ClassBuilder<Tone>& c) {
    c.Field("name", &Tone::name)
        .Field("seconds", &Tone::seconds)
        .Field("wave", &Tone::wave)
        .Field("volume", &Tone::volume)
        .Field("notes", &Tone::notes);
}

std::optional<int64_t> ReadEnumName(std::type_identity<PlaceholderTones::Wave>, std::string_view name) {
    constexpr std::string_view names[] = {"Sine", "Square", "Noise"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}

std::vector<int16_t> PlaceholderTones::Render(const Tone& tone) {
    const auto count = static_cast<size_t>(std::lround(std::max(0.0f, tone.seconds) * kRate));
    std::vector<int16_t> samples(count);
    if (tone.notes.empty() || count == 0) return samples;
    // Rounded up so that i / perNote stays within the notes: 10 samples over 3 notes make 4, 4 and
    // 2. Rounding down to 3 would give sample 9 the index 3, past the end.
    const size_t perNote = (count + tone.notes.size() - 1) / tone.notes.size();
    const double volume = std::clamp(tone.volume, 0.0f, 1.0f) * 32767.0;
    NoiseSource noise;
    double soft = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const size_t note = i / perNote;
        const double frequency = tone.notes[note];
        const double t = static_cast<double>(i - note * perNote) / kRate;
        const double length = static_cast<double>(std::min(perNote, count - note * perNote)) / kRate;
        double value = 0.0;
        switch (tone.wave) {
            case Wave::Sine:
                value = std::sin(2 * kPi * frequency * t);
                break;
            case Wave::Square:
                value = std::sin(2 * kPi * frequency * t) >= 0 ? 0.6 : -0.6;
                break;
            case Wave::Noise:
                // Moves a quarter of the way to each new random value, which damps the high
                // frequencies; the factor 2.5 then restores some loudness. The generator also
                // advances during rests.
                soft += 0.25 * (noise.Next() - soft);
                value = std::clamp(soft * 2.5, -1.0, 1.0);
                break;
        }
        if (frequency <= 0) value = 0;
        // The smaller ramp wins, so a note shorter than 0.035 seconds never reaches full volume.
        const double envelope = std::clamp(std::min(t / kAttack, (length - t) / kRelease), 0.0, 1.0);
        samples[i] = static_cast<int16_t>(std::lround(value * envelope * volume));
    }
    return samples;
}
