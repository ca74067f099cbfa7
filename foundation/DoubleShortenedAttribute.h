#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Shows big amounts in counters and labels as at most three significant digits and a suffix per power of a
// thousand: 1.23K, 45.6M, 789aa. As an annotation it marks a number field the authoring tools show shortened.
class DoubleShortenedAttribute {
public:
    // "", K, M, B, T, then aa, bb ... zz, Aa ... Az, Ba ... up to Cq.
    static const std::array<std::string_view, 100> numberNames;
    // Groups from here on have no suffix.
    static constexpr int32_t numberNamesFirstDynamic = 100;

    // Written with the device language's decimal separator, so for the player only.
    static std::string ShortenNumber(double _count);
};
