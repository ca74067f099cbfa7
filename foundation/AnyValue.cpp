#include "foundation/AnyValue.h"

#include <cxxabi.h>

#include <cstdlib>

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments first so that "::" inside them does not count.
    if (size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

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
    return "None";
}

std::string AnyValue::KindName() const {
    if (auto e = Get<EnumValue>(); e && e->info) return e->info->Name();
    if (auto r = Ref(); r && *r) return (*r)->TypeName();
    return std::string(KindName(kind()));
}
