#pragma once

#include <string>

// Shortened texts of numbers for the player; see DoubleShortenedAttribute.
class DoubleShortenedHelper {
public:
    static std::string ToStringShortened(double _number);
    static std::string ToStringShortened(float _number);
};
