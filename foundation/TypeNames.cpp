/*
 * Turns a type_info into readable text through the C++ ABI demangler, and cuts that down to the
 * last name for short display.
 */
#include "foundation/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The text is copied before the buffer is
    // freed.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = DemangledTypeName(type);
    // Drop template arguments first so that "::" inside them does not count.
    if (size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    // For example, "a::Box<b::Item>" is "a::Box" by now and ends as "Box".
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
