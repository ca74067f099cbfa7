#pragma once

#include <functional>
#include <typeindex>

namespace engine {

class DataValue;
class FillContext;
class Trackable;

// Turns an authored reference into the scene object, component, template or data object it names. Each
// content file being loaded has one, since paths and ids only mean something inside their own file.
class ReferenceResolver {
public:
    // What the reference field can hold: its class and a test whether a thing is one.
    struct Target {
        std::type_index type;
        bool (*accepts)(Trackable*);
    };
    using Assign = std::function<void(Trackable*)>;

    virtual ~ReferenceResolver() = default;

    // Reads the reference form in `value` and calls `assign` with the target, now or once the file has been
    // read; a reference that does not resolve is an error line naming the file and the field, and `assign` is
    // never called (the field stays none).
    virtual void Resolve(const DataValue& value, const Target& target, Assign assign, FillContext& context) = 0;
};

}  // namespace engine
