#include "foundation/TypeSerialized.h"

#include <functional>
#include <typeindex>

#include "engine/reflect/ClassRegistry.h"

bool TypeSerialized::AreEqual(const TypeSerialized* f1, const TypeSerialized* f2) {
    if (f1 == f2) return true;
    return GetType(f1) == GetType(f2);
}

bool TypeSerialized::Equals(const TypeSerialized* obj) const {
    if (!obj) return type == nullptr;
    return obj->type != nullptr && AreEqual(this, obj);
}

int32_t TypeSerialized::GetHashCode() const {
    if (!type) return -1;
    return static_cast<int32_t>(std::hash<std::type_index>{}(type->Type()));
}

std::string TypeSerialized::ToString() const {
    return type ? type->Name() : std::string();
}

void TypeSerialized::OnBeforeSerialize() {
    if (typeName.empty() && type) typeName = type->QualifiedName();
}

void TypeSerialized::OnAfterDeserialize() {
    // The registry takes a qualified name exactly and tries the game's classes before the engine's for a name
    // without its module, which is the order the game's data expects.
    type = typeName.empty() ? nullptr : engine::ClassRegistry::Global().Find(typeName);
}
