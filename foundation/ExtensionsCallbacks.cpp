/*
 * Describes the exception being handled as text and gathers such texts into one optional string,
 * which stays empty until the first failure.
 */
#include "foundation/ExtensionsCallbacks.h"

#include <cxxabi.h>

#include <exception>

#include "foundation/TypeNames.h"

std::string ExtensionsCallbacks::CurrentExceptionText() {
    if (!std::current_exception()) return "no exception";
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::string text = type ? DemangledTypeName(*type) : "unknown exception";
    try {
        // The rethrow gives the handlers below typed access to the message; anything not derived
        // from std::exception keeps just its type name.
        throw;
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
    }
    return text;
}

void ExtensionsCallbacks::AppendFailure(std::optional<std::string>& failures, const std::string& text) {
    if (failures) {
        *failures += '\n';
        *failures += text;
    } else {
        failures = text;
    }
}
