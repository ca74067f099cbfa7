/*
 * Supplies the names by which loose values appear in messages. A value's own name comes from its
 * enumeration table or its object's run-time class, and otherwise from the fixed name of its kind.
 */
#include "foundation/AnyValue.h"

std::string RefValue::TypeName() const {
    return ShortTypeName(typeid(*this));
}

std::string_view AnyValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "None";
        case Kind::Bool:
            return "Boolean";
        case Kind::SByte:
            return "SByte";
        case Kind::Byte:
            return "Byte";
        case Kind::Int16:
            return "Int16";
        case Kind::UInt16:
            return "UInt16";
        case Kind::Int32:
            return "Int32";
        case Kind::UInt32:
            return "UInt32";
        case Kind::Int64:
            return "Int64";
        case Kind::UInt64:
            return "UInt64";
        case Kind::Single:
            return "Single";
        case Kind::Double:
            return "Double";
        case Kind::Char:
            return "Char";
        case Kind::String:
            return "String";
        case Kind::Enum:
            return "Enum";
        case Kind::Ref:
            return "Object";
    }
    // Reached only by a number cast to Kind that matches no enumerator.
    return "None";
}

std::string AnyValue::KindName() const {
    // An enumeration member without a table falls through to the plain "Enum".
    if (auto e = Get<EnumValue>(); e && e->info) return e->info->Name();
    // The second test guards the dereference against an empty pointer.
    if (auto r = Ref(); r && *r) return (*r)->TypeName();
    return std::string(KindName(kind()));
}
