#pragma once

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldTable.h"

namespace engine {

class Behaviour;
class DataValue;
class FillContext;

// One registered class: its names, its parent, how to make one, and its authored fields (its own and its
// parents'). Entries are made by ClassRegistry and live as long as it does.
class ClassInfo {
public:
    // What a registration hands the registry; ClassRegistry::Add fills it from the C++ types.
    struct Registration {
        std::string fullName;  // as written, namespace included: "engine::Behaviour", "PlayerItems"
        std::string module;    // "engine" or "game"
        std::type_index type = typeid(void);
        std::type_index parent = typeid(void);  // typeid(void) for a root class
        void* (*create)() = nullptr;            // nullptr for an abstract class
        void (*destroy)(void*) = nullptr;
        void* (*toParent)(void*) = nullptr;  // converts a pointer to this class into one to its parent
        const FieldTable& (*table)() = nullptr;
        // For behaviours that can be copy-constructed: how a template copy copies one.
        std::unique_ptr<Behaviour> (*behaviourCopier)(const Behaviour&) = nullptr;
    };

    // A field together with the class that declares it.
    struct FieldRef {
        const FieldInfo* field = nullptr;
        const ClassInfo* owner = nullptr;
    };

    explicit ClassInfo(Registration registration);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    // The name without namespaces: "Behaviour".
    const std::string& Name() const { return name_; }
    const std::string& FullName() const { return registration_.fullName; }
    const std::string& Module() const { return registration_.module; }
    // "<full name>, <module>": the form stored in authored data that names a class.
    const std::string& QualifiedName() const { return qualifiedName_; }
    std::type_index Type() const { return registration_.type; }
    const ClassInfo* Parent() const { return parent_; }

    bool IsAbstract() const { return !registration_.create || Table().IsAbstract(); }
    bool IsGeneric() const { return Table().IsGeneric(); }
    // True for the class itself and for every class below it.
    bool DerivesFrom(const ClassInfo& base) const;

    // What this class declares itself; the inherited rest is reached through Parent().
    const FieldTable& Table() const { return registration_.table(); }
    // Every field, the root class's first, each class's in declaration order.
    const std::vector<FieldRef>& Fields() const { return fields_; }
    // A field declared here or inherited; a class's own field hides a parent's of the same name.
    FieldRef FindField(std::string_view name) const;

    // A named operation declared here or on the nearest parent, with the class that declares it.
    struct OperationRef {
        const OperationInfo* operation = nullptr;
        const ClassInfo* owner = nullptr;
    };
    OperationRef FindOperation(std::string_view name) const {
        for (const ClassInfo* c = this; c; c = c->parent_) {
            if (const OperationInfo* op = c->Table().FindOperation(name)) return {op, c};
        }
        return {};
    }

    // The constant of that name declared here or on the nearest parent, when it holds a V.
    template <class V>
    const V* Constant(std::string_view name) const {
        for (const ClassInfo* c = this; c; c = c->parent_) {
            if (const std::any* held = c->Table().FindConstant(name)) return std::any_cast<V>(held);
        }
        return nullptr;
    }
    // The annotations of kind A on this class, and on its parents when `inherited` (nearest class first).
    template <class A>
    std::vector<const A*> Annotations(bool inherited = false) const {
        std::vector<const A*> found;
        for (const ClassInfo* c = this; c; c = inherited ? c->parent_ : nullptr) {
            for (const std::any& a : c->Table().Annotations()) {
                if (const A* typed = std::any_cast<A>(&a)) found.push_back(typed);
            }
        }
        return found;
    }
    template <class A>
    const A* Annotation(bool inherited = false) const {
        auto found = Annotations<A>(inherited);
        return found.empty() ? nullptr : found.front();
    }

    // A new object of exactly this class, or nullptr when it is abstract. Pair with DestroyRaw.
    void* CreateRaw() const;
    void DestroyRaw(void* object) const { registration_.destroy(object); }
    // nullptr unless this is a copy-constructible behaviour.
    auto BehaviourCopier() const { return registration_.behaviourCopier; }
    // Converts a pointer to this class into one to the ancestor of type `target`; nullptr when it is not one.
    void* Upcast(void* object, std::type_index target) const;

    // A new object of this class owned as its registered ancestor B; nullptr when abstract or not a B.
    template <class B>
    std::unique_ptr<B> Create() const {
        static_assert(std::has_virtual_destructor_v<B>, "objects made by class are owned through their base");
        void* object = CreateRaw();
        if (!object) return nullptr;
        void* base = Upcast(object, typeid(B));
        if (!base) {
            DestroyRaw(object);
            return nullptr;
        }
        return std::unique_ptr<B>(static_cast<B*>(base));
    }

    // Overwrites the fields `value` names on `object`, which points to exactly this class; members listed in
    // `skip` are the caller's own.
    bool Fill(void* object, const DataValue& value, FillContext& context,
              std::span<const std::string_view> skip = {}) const;

private:
    friend class ClassRegistry;

    Registration registration_;
    std::string name_;
    std::string qualifiedName_;
    const ClassInfo* parent_ = nullptr;
    std::vector<FieldRef> fields_;
    bool linked_ = false;
};

}  // namespace engine
