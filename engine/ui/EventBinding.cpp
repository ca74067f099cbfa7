/*
 * Turns a description of one call into a checked binding and later performs that call. Content
 * goes through Read and code through Make, and both end in Bind, which checks target, operation
 * name and argument kind and sets bound_ only when they fit. Invoke does nothing without bound_;
 * it looks the operation up again by name on the target, since Bind keeps no pointer to what it
 * found.
 */
#include "engine/ui/EventBinding.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/Operations.h"

namespace engine {

namespace {

// The first component of the object whose class declares the operation.
Behaviour* Declaring(Object& object, std::string_view name) {
    // When two components declare the same name, the earlier one wins. Bind and Invoke each search
    // anew, so a change of components in between can change which one is called.
    for (Behaviour* b : object.Components()) {
        if (Operations::Find(*b, name).operation) return b;
    }
    return nullptr;
}

// The single member's name picks the kind and its value fills the matching slot: {"int": 2} sets
// integerValue to 2. The kind is stored before the value is read, so after a false result `out`
// may be half filled.
bool ReadArgument(OperationArgument& out, const DataValue& value, FillContext& context) {
    if (!value.IsObject() || value.Count() != 1) {
        context.Error("an argument is one member naming its kind: bool, int, float, text or object", &value);
        return false;
    }
    const std::string_view kindName = value.NameAt(0);
    const auto kind = ArgumentKindFromName(kindName);
    FillContext::Step step(context, kindName);
    const DataValue& v = *value.At(0);
    if (!kind) {
        context.Error("no argument kind is called '" + std::string(kindName) + "'", &v);
        return false;
    }
    out.kind = *kind;
    switch (*kind) {
        case ArgumentKind::Bool:
            return FieldCodec<bool>::Read(out.boolValue, v, context);
        case ArgumentKind::Integer:
            return FieldCodec<int64_t>::Read(out.integerValue, v, context);
        case ArgumentKind::Float:
            return FieldCodec<double>::Read(out.floatValue, v, context);
        case ArgumentKind::Text:
            return FieldCodec<std::string>::Read(out.textValue, v, context);
        case ArgumentKind::Reference:
            return FieldCodec<Ref<Trackable>>::Read(out.reference, v, context);
        case ArgumentKind::None:
            break;
    }
    return false;
}

}  // namespace

// Needs operation_ and argument_ filled in beforehand. The old outcome is cleared first, so a
// failed rebind leaves the binding empty; target_ stays set on failure, and the callers here reset
// it.
std::string EventBinding::Bind(Trackable* target) {
    bound_ = false;
    objectSetActive_ = false;
    target_ = target;
    if (!target) return "the binding has no target";
    if (operation_.empty()) return "the binding names no operation";
    const ClassInfo::OperationRef* found = nullptr;
    ClassInfo::OperationRef op;
    if (auto* object = dynamic_cast<Object*>(target)) {
        // Tested before the components, so an operation of this name declared by a component is
        // reached only when that component itself is the target.
        if (operation_ == "SetActive") {
            objectSetActive_ = true;
            if (hasArgument_ && argument_.kind != ArgumentKind::Bool) return "SetActive takes a bool";
            bound_ = true;
            return {};
        }
        if (Behaviour* b = Declaring(*object, operation_)) op = Operations::Find(*b, operation_);
    } else if (auto* component = dynamic_cast<Behaviour*>(target)) {
        op = Operations::Find(*component, operation_);
    }
    found = op.operation ? &op : nullptr;
    if (!found) return "the target has no operation '" + operation_ + "'";
    // Only an authored argument can be checked now; the event's own value is first known in
    // Invoke, which tests it there.
    if (hasArgument_ && !Operations::Suits(*op.operation, argument_)) {
        std::string wanted(ArgumentKindName(op.operation->argument));
        return "operation '" + operation_ + "' takes " + (wanted.empty() ? std::string("no argument") : wanted) +
               ", not " + std::string(ArgumentKindName(argument_.kind));
    }
    bound_ = true;
    return {};
}

// The argument is copied, so the pointer need not outlive this call. A failed binding still keeps
// its operation name.
EventBinding EventBinding::Make(Trackable* target, std::string operation, const OperationArgument* argument) {
    EventBinding b;
    b.operation_ = std::move(operation);
    if (argument) {
        b.argument_ = *argument;
        b.hasArgument_ = true;
    }
    std::string problem = b.Bind(target);
    if (!problem.empty()) {
        Log::Error(problem);
        b.target_ = nullptr;
    }
    return b;
}

void EventBinding::Invoke(const OperationArgument* eventValue) const {
    if (!bound_) return;
    Trackable* target = target_.Get();
    if (!target) return;
    const OperationArgument none;
    const OperationArgument* argument = hasArgument_ ? &argument_ : (eventValue ? eventValue : &none);
    if (auto* object = dynamic_cast<Object*>(target)) {
        if (objectSetActive_) {
            // Without a bool the object is switched on, so an event that carries no value
            // activates it.
            object->SetActive(argument->kind == ArgumentKind::Bool ? argument->boolValue : true);
            return;
        }
        if (Behaviour* b = Declaring(*object, operation_)) {
            auto op = Operations::Find(*b, operation_);
            // A value that does not suit is replaced by the empty argument; the call is still
            // made.
            if (!Operations::Suits(*op.operation, *argument)) argument = &none;
            Operations::Call(*b, op, *argument);
        }
        return;
    }
    if (auto* component = dynamic_cast<Behaviour*>(target)) {
        auto op = Operations::Find(*component, operation_);
        if (op.operation && !Operations::Suits(*op.operation, *argument)) argument = &none;
        Operations::Call(*component, op, *argument);
    }
}

bool FieldCodec<EventBinding>::Read(EventBinding& out, const DataValue& value, FillContext& context) {
    out = EventBinding();
    if (!value.IsObject()) {
        context.Error("expected a binding {\"target\": ..., \"operation\": ...}, found " + detail::FoundText(value),
                      &value);
        return false;
    }
    bool ok = true;
    const DataValue* target = nullptr;
    for (size_t i = 0; i < value.Count(); ++i) {
        const std::string_view name = value.NameAt(i);
        FillContext::Step step(context, name);
        const DataValue& member = *value.At(i);
        if (name == "target") {
            // Only remembered here: Bind needs the operation and argument, which may come after
            // the target in the object.
            target = &member;
        } else if (name == "operation") {
            // The read stands before `&& ok` so that it runs, and reports its errors, even after
            // an earlier member failed.
            ok = FieldCodec<std::string>::Read(out.operation_, member, context) && ok;
        } else if (name == "argument") {
            out.hasArgument_ = ReadArgument(out.argument_, member, context);
            ok = out.hasArgument_ && ok;
        } else {
            context.UnknownField(member);
        }
    }
    if (!ok) return false;
    if (!target) {
        context.Error("the binding has no target", &value);
        return false;
    }
    FillContext::Step step(context, "target");
    const FillContext::Place place = context.Here(target);
    const int errors = context.ErrorCount();
    ReferenceResolver::Target accepts{
        typeid(Trackable),
        [](Trackable* t) { return dynamic_cast<Object*>(t) != nullptr || dynamic_cast<Behaviour*>(t) != nullptr; }};
    // The callback keeps the address of `out` and a reference to the context, so both must stay in
    // place until it has run.
    EventBinding* binding = &out;
    context.Resolver().Resolve(
        *target, accepts,
        [binding, place, &context](Trackable* t) {
            std::string problem = binding->Bind(t);
            if (!problem.empty()) {
                binding->target_ = nullptr;
                context.ErrorAt(place, problem);
            }
        },
        context);
    return context.ErrorCount() == errors;
}

}  // namespace engine
