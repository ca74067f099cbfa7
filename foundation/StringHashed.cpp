/*
 * Stores a text with its hash; the constructor goes through SetValue, so both are set together.
 */
#include "foundation/StringHashed.h"

#include <utility>

#include "engine/anim/NameHash.h"

StringHashed::StringHashed(std::string _value) {
    SetValue(std::move(_value));
}

void StringHashed::SetValue(std::string _value) {
    value = std::move(_value);
    // Hashes the member, because _value has already been moved from.
    hash = engine::NameHash::Of(value);
}

int32_t StringHashed::emptyHash() {
    static const int32_t empty = engine::NameHash::Of("");
    return empty;
}
