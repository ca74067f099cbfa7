/*
 * Packs a number and a flag into one 16-bit word through the two bit layouts, unpacks them again
 * and prints the word as text.
 */
#include "entities/EntityID.h"

EntityID::EntityID(uint16_t number, bool isDefault) : ID(number), IsDefault(isDefault) {
    // Checked here too, so an id that could not be packed never exists.
    _ID.Set(0, number);
}

EntityID::EntityID(uint16_t packed) : ID(GetID(packed)), IsDefault(GetDefault(packed)) {}

uint16_t EntityID::GetValue(uint16_t number, bool isDefault) {
    // The number goes into an empty word first, then the flag: 10 with true gives 20, then 21.
    return _IsDefault.Set(_ID.Set(0, number), isDefault);
}

std::string EntityID::AsText(uint16_t packed) {
    return "Packed ID: " + std::to_string(packed) + ". ID: " + std::to_string(GetID(packed)) +
           ". IsDefault: " + (GetDefault(packed) ? "true" : "false");
}

std::string EntityID::AsBinary(uint16_t packed) {
    std::string text;
    uint32_t word = packed;
    while (true) {
        text.insert(text.begin(), (word & 1u) ? '1' : '0');
        // Tested after the digit is written, so 0 still yields one digit; 5 grows as "1", "01",
        // "101".
        if (word < 2) break;
        word >>= 1;
    }
    return text;
}
