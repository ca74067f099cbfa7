/*
 * Turns a value's kind into a phrase that error lines can place after "found".
 */
#include "engine/reflect/DataValue.h"

namespace engine {

std::string_view DataValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::Text:
            return "a text";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    // Reached only for a value cast from outside the enumerators.
    return "null";
}

}  // namespace engine
