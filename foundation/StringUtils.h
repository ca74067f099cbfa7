#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text helpers for request signatures, links and prices.
class StringUtils {
public:
    // MD5 of the UTF-8 text followed by the salt, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt, std::string_view pSole);

    // The text made safe inside a link: letters, digits and "-", ".", "_", "~" stay, every other byte of the
    // UTF-8 text becomes "%" and two upper-case hexadecimal digits, and a space becomes "%20" (mail programs
    // show a "+" as it stands).
    static std::string EscapeURL(std::string_view url);

    // Digits in groups of three separated by single spaces ("1 234 567"); a negative number is "-" and the
    // grouping of its size.
    static std::string formatPrice(int32_t pPrice);

    // The game clock's current second, in decimal digits.
    static std::string time();
};
