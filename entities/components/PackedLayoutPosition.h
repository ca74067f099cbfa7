#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "entities/components/ArgumentOutOfRange.h"

// One bit field of a packed word of type Word: `maxValue` is the largest value the field holds, `maskSelect` the
// field's bits in the word. Bit size and offset are taken modulo 32, as the packed layouts were written for
// 32-bit shifts; the mask is then cut to the width of the word.
template <std::unsigned_integral Word>
requires(sizeof(Word) <= sizeof(uint32_t)) class PackedLayoutPosition {
public:
    int32_t maxValue = 0;
    uint8_t bitOffset = 0;
    Word maskSelect = 0;

    constexpr PackedLayoutPosition(uint8_t bitSize, uint8_t bitOffset_)
        : maxValue(static_cast<int32_t>((uint32_t{1} << (bitSize % 32)) - 1u)),
          bitOffset(static_cast<uint8_t>(bitOffset_ % 32)),
          maskSelect(static_cast<Word>(static_cast<uint32_t>(maxValue) << bitOffset)) {}

    // The pack with the field replaced by `value`. A value above `maxValue` throws ArgumentOutOfRange for
    // "_value" and the caller's pack stays as it was.
    constexpr Word Set(Word pack, Word value) const {
        if (static_cast<int64_t>(value) > maxValue)
            throw ArgumentOutOfRange("_value", "Maximum value is " + std::to_string(maxValue));
        return static_cast<Word>((pack & static_cast<Word>(~maskSelect)) |
                                 static_cast<Word>(static_cast<uint32_t>(value) << bitOffset));
    }
    // A flag is the value 0 or 1. Only a real bool picks this form, so Set(pack, 3) stays a number.
    template <class B>
    requires std::same_as<B, bool>
    constexpr Word Set(Word pack, B value) const { return Set(pack, static_cast<Word>(value ? 1 : 0)); }

    constexpr Word Get(Word pack) const {
        return static_cast<Word>(static_cast<uint32_t>(pack & maskSelect) >> bitOffset);
    }

    // Whether the field holds the same value in both packs.
    constexpr bool Compare(Word pack1, Word pack2) const { return Get(pack1) == Get(pack2); }
};
