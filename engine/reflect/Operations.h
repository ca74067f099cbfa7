#pragma once

#include <string_view>

#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/OperationInfo.h"

namespace engine {

class Behaviour;
class Object;

// Calling the named operations classes declare in their Describe (ClassBuilder::Operation). Each call is guarded
// like a behaviour callback: an exception is an error line and the caller goes on.
class Operations {
public:
    // The operation of that name on the component's real class; none when it declares none.
    static ClassInfo::OperationRef Find(const Behaviour& component, std::string_view name);
    // Calls it; false (with no line) when the component's class declares no such operation or the argument is
    // of another kind.
    static bool Call(Behaviour& component, const ClassInfo::OperationRef& op, const OperationArgument& argument);
    static bool Call(Behaviour& component, std::string_view name, const OperationArgument& argument = {});
    // Calls the operation on every component of the object that declares it, in component order (what an
    // animation event does); answers how many took it. A component destroyed by an earlier call is passed over.
    static int CallOnObject(Object& object, std::string_view name, const OperationArgument& argument = {});
    // Whether an argument of kind `given` suits the operation (a number written whole suits a float).
    static bool Suits(const OperationInfo& op, const OperationArgument& given);
};

}  // namespace engine
