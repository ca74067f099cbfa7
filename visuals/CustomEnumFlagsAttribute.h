#pragma once

#include <string>
#include <typeindex>

// Authoring note on a flag-set field: its bits are edited as the members of an enumeration. No effect in the game.
struct CustomEnumFlagsAttribute {
    CustomEnumFlagsAttribute(std::string field, std::type_index enumType)
        : Field(std::move(field)), EnumType(enumType) {}

    // The authored name of the field it marks.
    std::string Field;
    std::type_index EnumType;
};
