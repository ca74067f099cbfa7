#pragma once

#include <cstdint>
#include <string>

#include "entities/components/PackedLayoutPosition_USHORT.h"

// The 16-bit id of an entity within its player's registry: bit 0 marks an entity placed by the level, bits 1 to 15
// hold the number. The registry keys entities by the packed word, the save stores it as "eId", and level
// placements refer to each other by it. Packed 0 is the "no id yet" of a new entity.
struct EntityID {
    uint16_t ID = 0;
    bool IsDefault = false;

    static constexpr PackedLayoutPosition_USHORT _IsDefault{1, 0};
    static constexpr PackedLayoutPosition_USHORT _ID{15, 1};

    EntityID() = default;
    // A number above 32767 throws ArgumentOutOfRange for "_value".
    EntityID(uint16_t number, bool isDefault);
    // Unpacks; every word is a valid packed id.
    EntityID(uint16_t packed);  // NOLINT: an id and its packed word stand for each other

    uint16_t GetValue() const { return GetValue(ID, IsDefault); }
    operator uint16_t() const { return GetValue(); }  // NOLINT: see above
    std::string ToString() const { return AsText(GetValue()); }

    // A number above 32767 throws ArgumentOutOfRange for "_value"; nothing is packed then.
    static uint16_t GetValue(uint16_t number, bool isDefault);
    static uint16_t GetID(uint16_t packed) { return _ID.Get(packed); }
    static bool GetDefault(uint16_t packed) { return _IsDefault.Get(packed) != 0; }
    // The number replaced, the flag kept; throws as GetValue does.
    static uint16_t SetID(uint16_t packed, uint16_t number) { return _ID.Set(packed, number); }
    static uint16_t SetDefault(uint16_t packed, bool isDefault) { return _IsDefault.Set(packed, isDefault); }
    static bool IsSameID(uint16_t a, uint16_t b) { return _ID.Compare(a, b); }
    static bool IsSameDefault(uint16_t a, uint16_t b) { return _IsDefault.Compare(a, b); }

    // "Packed ID: 21. ID: 10. IsDefault: true"
    static std::string AsText(uint16_t packed);
    // The word in base 2 without leading zeros; "0" for 0.
    static std::string AsBinary(uint16_t packed);
};
