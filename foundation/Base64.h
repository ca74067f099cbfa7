#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Base64 of the standard alphabet ("+", "/", "=" padding) in one line: the form in which save archives sit
// in the preference store. Stored texts come from outside the program, so both decoders check every
// character and say exactly what is wrong.
class Base64 {
public:
    // A text that is not Base64; the message names the fault and its position.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static std::string Encode(std::span<const uint8_t> bytes);

    // The standard form only: a length that is a multiple of four, "=" only as the last one or two
    // characters, no spaces or line breaks. Throws FormatError otherwise.
    static std::vector<uint8_t> Decode(std::string_view text);
    // Also takes the text with its "=" padding left off (as some tools and hand copies write it).
    static std::vector<uint8_t> DecodeLenient(std::string_view text);

private:
    static std::vector<uint8_t> DecodeChecked(std::string_view text, bool paddingOptional);
};
