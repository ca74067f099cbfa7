#pragma once

#include <string>
#include <typeinfo>

// The readable C++ name of a type: "std::runtime_error", "JsonObject".
std::string DemangledTypeName(const std::type_info& type);
// The last component of a type's name without template arguments: "JsonObject", "vector".
std::string ShortTypeName(const std::type_info& type);
