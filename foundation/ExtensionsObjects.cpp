/*
 * Copies objects field by field through the class registry, and also classifies types, searches
 * scene children and trims clone names. A deep copy starts in DeepCloneOwned or DeepCloneShared,
 * which make one DeepCopier for the call; it creates the new object, then passes itself to each
 * registered field so that objects met there come back through the same copier and its map.
 * Copying a component takes a flatter path: AddComponent makes and attaches a new part, then
 * GetCopyOf fills its fields without a copier. Failures are answered with null, in several cases
 * after an error line in the log.
 */
#include "foundation/ExtensionsObjects.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/reflect/FieldCloner.h"

namespace {
constexpr std::string_view kClone = "(Clone)";

// One deep copy: the identity map from the objects met (by address) to their copies, fresh for every call.
class DeepCopier final : public engine::FieldCloner {
public:
    // The source must be the address of the complete object: it is the map key and also the
    // starting point for the casts in CopyFields. Null comes back when the class is not
    // registered, cannot be created, or does not have the requested base.
    std::shared_ptr<void> Shared(const void* source, std::type_index dynamicType, std::type_index base) override {
        auto found = copies_.find(source);
        if (found == copies_.end()) {
            const engine::ClassInfo* type = ClassFor(dynamicType);
            void* made = type ? type->CreateRaw() : nullptr;
            if (!made) return nullptr;
            // A shared_ptr<void> cannot destroy the object by itself, so the deleter goes through
            // the ClassInfo. It keeps a plain pointer to that ClassInfo, which therefore has to
            // outlive every copy.
            std::shared_ptr<void> owner(made, [type](void* object) { type->DestroyRaw(object); });
            // Recorded before its fields are copied, so a field that leads back here closes the cycle.
            found = copies_.emplace(source, Entry{owner, type}).first;
            CopyFields(*type, made, source);
        }
        void* asBase = found->second.type->Upcast(found->second.copy.get(), base);
        if (!asBase) return nullptr;
        // Shares the reference count of the full object while pointing at its base part, so the
        // base pointer alone keeps the whole copy alive.
        return std::shared_ptr<void>(found->second.copy, asBase);
    }

    // Ownership of the raw result passes to the caller, as DeepClone shows by wrapping it in a
    // unique_ptr.
    void* Owned(const void* source, std::type_index dynamicType, std::type_index base) override {
        const engine::ClassInfo* type = ClassFor(dynamicType);
        void* made = type ? type->CreateRaw() : nullptr;
        if (!made) return nullptr;
        // Cast before any field is copied, so on failure there is just the bare new object to
        // destroy.
        void* asBase = type->Upcast(made, base);
        if (!asBase) {
            type->DestroyRaw(made);
            return nullptr;
        }
        CopyFields(*type, made, source);
        return asBase;
    }

private:
    // The complete object and its class are kept together, so a later meeting can cast the same
    // copy to a different base.
    struct Entry {
        std::shared_ptr<void> copy;
        const engine::ClassInfo* type = nullptr;
    };

    static const engine::ClassInfo* ClassFor(std::type_index type) {
        const engine::ClassInfo* info = engine::ClassRegistry::Global().ClassOf(type);
        if (!info)
            engine::Log::Error(std::string("A copy of class ") + type.name() + " cannot be made: not registered");
        return info;
    }
    void CopyFields(const engine::ClassInfo& type, void* to, const void* from) {
        for (const engine::ClassInfo::FieldRef& ref : type.Fields()) {
            // A field works on the part of the object that declares it, so both addresses are
            // moved to that class first. The const_cast merely fits Upcast's parameter; the result
            // is const again.
            void* target = type.Upcast(to, ref.owner->Type());
            const void* source = type.Upcast(const_cast<void*>(from), ref.owner->Type());
            if (target && source) ref.field->CloneValue(target, source, *this);
        }
    }

    std::unordered_map<const void*, Entry> copies_;
};
}  // namespace

void* ExtensionsObjects::DeepCloneOwned(const void* source, std::type_index dynamicType, std::type_index base) {
    DeepCopier copier;
    return copier.Owned(source, dynamicType, base);
}

std::shared_ptr<void> ExtensionsObjects::DeepCloneShared(const void* source, std::type_index dynamicType,
                                                         std::type_index base) {
    DeepCopier copier;
    return copier.Shared(source, dynamicType, base);
}

bool ExtensionsObjects::IsPrimitive(std::type_index type) {
    // Some entries name the same type, which is harmless in a linear scan. Where int64_t is long,
    // for example, long long is matched only through its own entry.
    static const std::type_index primitives[] = {typeid(std::string),
                                                 typeid(bool),
                                                 typeid(char),
                                                 typeid(signed char),
                                                 typeid(unsigned char),
                                                 typeid(char16_t),
                                                 typeid(char32_t),
                                                 typeid(int16_t),
                                                 typeid(uint16_t),
                                                 typeid(int32_t),
                                                 typeid(uint32_t),
                                                 typeid(int64_t),
                                                 typeid(uint64_t),
                                                 typeid(float),
                                                 typeid(double),
                                                 typeid(long),
                                                 typeid(unsigned long),
                                                 typeid(long long),
                                                 typeid(unsigned long long)};
    for (const std::type_index& primitive : primitives) {
        if (primitive == type) return true;
    }
    return false;
}

// ConstantOf and FieldOf call this just before answering none, so a type mismatch is logged rather
// than thrown.
void ExtensionsObjects::WrongType(const engine::ClassInfo& type, std::string_view name) {
    engine::Log::Error("The member " + std::string(name) + " of " + type.Name() + " is not of the type asked for");
}

engine::Behaviour* ExtensionsObjects::GetCopyOf(engine::Behaviour* component, const engine::Behaviour* other) {
    // The null tests must come first, since typeid on a dereferenced null polymorphic pointer
    // throws.
    if (!component || !other || typeid(*component) != typeid(*other)) return nullptr;
    const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOfObject(*component);
    if (!type) return nullptr;
    // Casting to void* gives the start of the complete object, which Upcast needs; the Behaviour
    // part may lie elsewhere in it.
    void* to = dynamic_cast<void*>(component);
    const void* from = dynamic_cast<const void*>(other);
    for (const engine::ClassInfo::FieldRef& ref : type->Fields()) {
        void* target = type->Upcast(to, ref.owner->Type());
        const void* source = type->Upcast(const_cast<void*>(from), ref.owner->Type());
        if (target && source) ref.field->CopyValue(target, source);
    }
    return component;
}

engine::Behaviour* ExtensionsObjects::AddComponent(engine::Object* object, const engine::Behaviour* toCopy) {
    if (!object || !toCopy) return nullptr;
    const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOfObject(*toCopy);
    std::unique_ptr<engine::Behaviour> made = type ? type->Create<engine::Behaviour>() : nullptr;
    if (!made) {
        engine::Log::Error(std::string("A part of class ") + typeid(*toCopy).name() + " cannot be made");
        return nullptr;
    }
    // The object takes ownership here, and the fields are filled afterwards, so attaching still
    // sees the constructor's values. A null result passes through GetCopyOf as null.
    engine::Behaviour* added = object->AddComponent(std::move(made), type->BehaviourCopier());
    return GetCopyOf(added, toCopy);
}

engine::Object* ExtensionsObjects::FindChild(const engine::Object* object, std::string_view name) {
    if (!object) return nullptr;
    for (engine::Object* child : object->Children()) {
        // Inactive children match too, and the first in child order wins when names repeat.
        if (child && child->Name() == name) return child;
    }
    return nullptr;
}

engine::Object* ExtensionsObjects::FindChildGameObject(engine::Object* object, std::string_view name) {
    if (!object) return nullptr;
    if (object->Name() == name) return object;
    for (engine::Object* child : object->Children()) {
        // An inactive child hides its whole subtree, while the starting object is matched whether
        // active or not. With children A and B, a match deep under A is found before B itself.
        if (!child || !child->ActiveInHierarchy()) continue;
        if (engine::Object* found = FindChildGameObject(child, name)) return found;
    }
    return nullptr;
}

std::string ExtensionsObjects::GetPrefabName(const engine::Object* object) {
    return object ? GetPrefabName(object->Name()) : std::string();
}

std::string ExtensionsObjects::GetPrefabName(std::string_view name) {
    // Everything before the last "(Clone)" that has something before it; the whole name otherwise.
    const size_t last = name.rfind(kClone);
    // "Tree(Clone)(Clone)" has its last marker at 11 and gives "Tree(Clone)", so one call removes
    // one level. "Tree(Clone) 3" gives "Tree", and a bare "(Clone)" is kept rather than becoming
    // empty.
    if (last == std::string_view::npos || last == 0) return std::string(name);
    return std::string(name.substr(0, last));
}
