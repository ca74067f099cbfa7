#pragma once

#include <memory>
#include <typeindex>

namespace engine {

// What a deep copy of registered fields asks for the objects a field points to. `source` is the most derived
// address of the pointed-to object and `dynamicType` its real class; the answers point to the copy as `base`.
class FieldCloner {
public:
    virtual ~FieldCloner() = default;
    // The copy of a shared object: the same copy each time one copy meets the same object again.
    virtual std::shared_ptr<void> Shared(const void* source, std::type_index dynamicType, std::type_index base) = 0;
    // A new copy of an owned object, owned by the caller; nullptr when it cannot be made.
    virtual void* Owned(const void* source, std::type_index dynamicType, std::type_index base) = 0;
};

}  // namespace engine
