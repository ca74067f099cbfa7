#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect/ClassBuilder.h"

// The application's Major.Minor version. The profile stores it under "ver" and compares it with the running
// build's to notice an update, so 1.10 must order after 1.9: both parts compare as integers.
class GameVersion {
public:
    int32_t Major = 0;
    int32_t Minor = 0;

    GameVersion() = default;
    GameVersion(int32_t _major, int32_t _minor) : Major(_major), Minor(_minor) {}
    // Splits at every "." and ","; the first piece is Major, the second Minor ("0" when there is none), the rest
    // is ignored. A piece that is not a decimal integer (empty, as after "1.", or with letters, as in "1.2b")
    // throws std::invalid_argument: a damaged version text must not pass for version 0.
    explicit GameVersion(std::string_view _line);

    // The running build's version. Parsed again on every call while it is not defined, so a platform that
    // reports its version late is still picked up; cached once defined.
    static GameVersion Current();
    // Forgets the cached running version, so tests that fake the application's version start clean.
    static void ResetCurrent();

    // Summed in 64 bits: a version text from a save may hold any two 32-bit numbers.
    bool IsDefined() const { return static_cast<int64_t>(Major) + Minor > 0; }
    // "Major.Minor", as the profile saves it.
    std::string ToString() const;
    size_t GetHashCode() const;

    bool operator==(const GameVersion&) const = default;

    // Authored as {"Major": 1, "Minor": 5}.
    static void Describe(engine::ClassBuilder<GameVersion>& c) {
        c.Field("Major", &GameVersion::Major).Field("Minor", &GameVersion::Minor);
    }
    std::strong_ordering operator<=>(const GameVersion&) const = default;

private:
    static GameVersion _current;
};
