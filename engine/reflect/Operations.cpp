/*
 * Looks up operations by name on a component's registered class and runs them with a checked
 * argument. A call by name goes through Find to the overload taking an OperationRef, where Suits
 * must accept the argument before anything runs. CallOnObject does this for each component of an
 * object.
 */
#include "engine/reflect/Operations.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ClassInfo::OperationRef Operations::Find(const Behaviour& component, std::string_view name) {
    const ClassInfo* info = ClassRegistry::Global().ClassOfObject(component);
    return info ? info->FindOperation(name) : ClassInfo::OperationRef{};
}

bool Operations::Suits(const OperationInfo& op, const OperationArgument& given) {
    if (op.argument == ArgumentKind::None) return true;  // an argument given to an operation without one is unused
    if (op.argument == given.kind) {
        // An empty reference suits a reference operation of any class; the target's class is
        // tested only when there is one.
        return op.argument != ArgumentKind::Reference || !given.reference || op.accepts(given.reference.Get());
    }
    return op.argument == ArgumentKind::Float && given.kind == ArgumentKind::Integer;
}

bool Operations::Call(Behaviour& component, const ClassInfo::OperationRef& op, const OperationArgument& argument) {
    if (!op.operation || !Suits(*op.operation, argument)) return false;
    const ClassInfo* info = ClassRegistry::Global().ClassOfObject(component);
    // The stored call takes a void*, so the address must be that of the declaring class: the cast
    // finds the whole object, and Upcast moves from there.
    void* self = info ? info->Upcast(dynamic_cast<void*>(&component), op.owner->Type()) : nullptr;
    if (!self) return false;
    OperationArgument widened;
    const OperationArgument* passed = &argument;
    // A float parameter reads floatValue alone, so Integer(3) is passed on as 3.0; unchanged it
    // would arrive as 0.0.
    if (op.operation->argument == ArgumentKind::Float && argument.kind == ArgumentKind::Integer) {
        widened = OperationArgument::Float(static_cast<double>(argument.integerValue));
        passed = &widened;
    }
    try {
        op.operation->call(self, *passed);
    } catch (const std::exception& e) {
        Log::Error(op.operation->name + " failed: " + e.what(), &component);
    } catch (...) {
        Log::Error(op.operation->name + " failed: unknown exception", &component);
    }
    // Also true when the operation threw.
    return true;
}

bool Operations::Call(Behaviour& component, std::string_view name, const OperationArgument& argument) {
    return Call(component, Find(component, name), argument);
}

int Operations::CallOnObject(Object& object, std::string_view name, const OperationArgument& argument) {
    // An operation may change the component list, so a copy is walked.
    std::vector<Ref<Behaviour>> components(object.Components().begin(), object.Components().end());
    int taken = 0;
    for (const Ref<Behaviour>& ref : components) {
        Behaviour* b = ref.Get();
        if (b && Call(*b, name, argument)) ++taken;
    }
    return taken;
}

}  // namespace engine
