#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/OperationInfo.h"

namespace engine {

class Behaviour;

// One authored call of an interface event: a target (an object, or a component by class), the named operation
// to call on it and the argument to hand it. Authored as
//
//     {"target": {"path": "Demo", "class": "DemoCounter"}, "operation": "Add", "argument": {"int": 2}}
//
// with the argument's kind named by its one member ("bool", "int", "float", "text" or "object" with a reference);
// without "argument" the operation gets the event's own value when it takes one of that kind. On an object the
// operation is "SetActive" (bool) or one its components declare. A binding that cannot be made is an error line
// at load and stays empty.
class EventBinding {
public:
    EventBinding() = default;
    // A binding made in code, checked as a load checks it; empty (with an error line) when it does not fit.
    static EventBinding Make(Trackable* target, std::string operation, const OperationArgument* argument = nullptr);

    bool IsEmpty() const { return !bound_; }
    const std::string& Operation() const { return operation_; }
    Trackable* Target() const { return target_.Get(); }

    // Calls the operation with the authored argument, or else with `eventValue` when it suits. A target that
    // is gone by now is passed over silently.
    void Invoke(const OperationArgument* eventValue) const;

    // Checks the target and the operation; the problem when they do not fit, empty when they do.
    std::string Bind(Trackable* target);

private:
    friend struct FieldCodec<EventBinding>;

    Ref<Trackable> target_;
    std::string operation_;
    OperationArgument argument_;
    bool hasArgument_ = false;
    bool bound_ = false;
    bool objectSetActive_ = false;  // the object's own SetActive
};

template <>
struct FieldCodec<EventBinding> {
    static constexpr FieldKind Kind = FieldKind::Record;
    static bool Read(EventBinding& out, const DataValue& value, FillContext& context);
};

}  // namespace engine
