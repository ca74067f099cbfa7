/*
 * Describes one change to a stat as three plain values, with explicit numbers for both enums. A
 * default object names no stat and adds 0. Equality compares all three fields, so the same amount
 * with a different modifier is a different Stat.
 */
#pragma once

#include <cstdint>

#include "foundation/EnumInfo.h"

// A stat modifier: which stat, how it applies, and by how much.
class Stat {
public:
    enum class Identifier : int32_t {
        None = 0,
        Health = 1,
        Damage = 2,
        Range = 3,
        DamageReduction = 4,
        DamageMultiplier = 5,
    };
    enum class Modifier : int32_t { Add = 0, Add_Percent = 1 };

    Identifier identifier = Identifier::None;
    Modifier modifier = Modifier::Add;
    int32_t amount = 0;

    Stat() = default;
    Stat(Identifier _identifier, Modifier _modifier, int32_t _amount)
        : identifier(_identifier), modifier(_modifier), amount(_amount) {}

    Stat GetCopy() const { return Stat(identifier, modifier, amount); }
    bool operator==(const Stat&) const = default;
};

ENUM_NAMES(Stat::Identifier, None, Health, Damage, Range, DamageReduction, DamageMultiplier)
ENUM_NAMES(Stat::Modifier, Add, Add_Percent)
