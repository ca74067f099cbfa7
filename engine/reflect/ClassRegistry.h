#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"

namespace engine {

// Every class that authored data can name. Classes register themselves before main (REGISTER_CLASS in their
// source file); the registry links parents and field lists on the first lookup, so registration order across
// source files does not matter. Lists it hands out are sorted by qualified name, never by registration order.
//
// Names: a class is found by its qualified name "<full name>, <module>", by its full name, or by its short
// name. Without a module the game's own classes are tried before the engine's; a short name that two classes
// of one module share finds nothing.
class ClassRegistry {
public:
    // Holds the engine's own bases (behaviours, data objects) from the start, so game classes can name them
    // as parents whatever order the program starts in.
    static ClassRegistry& Global();

    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // Registers T with the registered parent P (void for a root). `module` is "game" or "engine".
    template <class T, class P = void>
    const ClassInfo* Add(std::string_view fullName, std::string_view module);
    // A type or a qualified name that is already registered is refused with an error line.
    const ClassInfo* Add(ClassInfo::Registration registration);

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* ClassOf(std::type_index type) const;
    template <class T>
    const ClassInfo* ClassOf() const {
        return ClassOf(typeid(T));
    }
    // The class of what `object` really is.
    template <class T>
    const ClassInfo* ClassOfObject(const T& object) const {
        return ClassOf(typeid(object));
    }

    // Every registered class.
    std::vector<const ClassInfo*> All() const;
    // The classes that can be created (neither abstract nor generic) deriving from `base`, with `base` itself
    // only when asked.
    std::vector<const ClassInfo*> ConcreteClassesOf(const ClassInfo& base, bool includeBase = false) const;

    // A new object of the class of that name, owned as B; nullptr when there is none or it is not a B.
    template <class B>
    std::unique_ptr<B> Create(std::string_view name) const {
        const ClassInfo* info = Find(name);
        return info ? info->Create<B>() : nullptr;
    }

private:
    void Link() const;
    void LinkClass(ClassInfo& info) const;
    const ClassInfo* FindByFullName(std::string_view name, bool byShortName) const;

    mutable std::recursive_mutex mutex_;
    mutable bool dirty_ = false;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::map<std::string, ClassInfo*, std::less<>> byQualifiedName_;
};

template <class T, class P>
const ClassInfo* ClassRegistry::Add(std::string_view fullName, std::string_view module) {
    ClassInfo::Registration r;
    r.fullName = std::string(fullName);
    r.module = std::string(module);
    r.type = typeid(T);
    r.parent = typeid(P);
    if constexpr (!std::is_abstract_v<T>) {
        static_assert(std::is_default_constructible_v<T>,
                      "a class made from authored data needs a default constructor");
        r.create = [] { return static_cast<void*>(new T()); };
    }
    r.destroy = [](void* object) { delete static_cast<T*>(object); };
    if constexpr (!std::is_void_v<P>) {
        static_assert(std::is_base_of_v<P, T>, "the parent must be a base class");
        r.toParent = [](void* object) { return static_cast<void*>(static_cast<P*>(static_cast<T*>(object))); };
    }
    r.table = &TableOf<T>;
    if constexpr (std::is_base_of_v<Behaviour, T> && std::is_copy_constructible_v<T>)
        r.behaviourCopier = &CopyBehaviour<T>;
    return Add(std::move(r));
}

// Registers T into the global registry while the program starts.
template <class T, class P>
struct ClassRegistrar {
    ClassRegistrar(const char* fullName, const char* module) { ClassRegistry::Global().Add<T, P>(fullName, module); }
};

}  // namespace engine

#define ENGINE_REFLECT_CONCAT2(a, b) a##b
#define ENGINE_REFLECT_CONCAT(a, b) ENGINE_REFLECT_CONCAT2(a, b)
#define ENGINE_REFLECT_REGISTER(Type, Parent, FullName, Module)                                                \
    namespace {                                                                                                \
    const ::engine::ClassRegistrar<Type, Parent> ENGINE_REFLECT_CONCAT(classRegistrar_, __COUNTER__)(FullName, \
                                                                                                     Module);  \
    }

// In the source file of a game class: REGISTER_CLASS(Farm, Building). Parent is the nearest registered base.
#define REGISTER_CLASS(Type, Parent) ENGINE_REFLECT_REGISTER(Type, Parent, #Type, "game")
#define REGISTER_ROOT_CLASS(Type) ENGINE_REFLECT_REGISTER(Type, void, #Type, "game")
// The same for classes of the engine, written inside namespace engine or fully qualified.
#define ENGINE_REGISTER_CLASS(Type, Parent) ENGINE_REFLECT_REGISTER(Type, Parent, "engine::" #Type, "engine")
#define ENGINE_REGISTER_ROOT_CLASS(Type) ENGINE_REFLECT_REGISTER(Type, void, "engine::" #Type, "engine")
