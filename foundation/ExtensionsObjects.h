#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/ArgumentError.h"
#include "foundation/WeakReference.h"

// Object-level helpers for Extensions: members read by name through the class registry (a class's constants
// from its Describe, an object's registered fields), annotations, copies of a component's fields, finding parts
// and children of scene objects, template names, weak-reference shortcuts and flag tests.
//
// A name is given as a C string so that a missing one (nullptr) and an empty one are told apart.
class ExtensionsObjects {
public:
    // Which members the reads see. C++ reads every registered member; the masks stay for callers that pass them.
    static constexpr int32_t instanceBindingFlags = 116;
    static constexpr int32_t staticBindingFlags = 120;

    // A constant of the class (or of a class above it), as a V; none without such a constant. A constant of
    // another type is an error line and none.
    template <class V>
    static std::optional<V> GetStaticFieldValue(const engine::ClassInfo* type, const char* fieldName,
                                                int32_t /*flags*/ = staticBindingFlags) {
        return StaticValue<V>(type, fieldName, "fieldName", "No field name specified.");
    }
    template <class V>
    static std::optional<V> GetStaticPropertyValue(const engine::ClassInfo* type, const char* propertyName,
                                                   int32_t /*flags*/ = staticBindingFlags) {
        return StaticValue<V>(type, propertyName, "propertyName", "No property name specified.");
    }
    // A registered field of the object's own class, as a V.
    template <class V, class T>
    static std::optional<V> GetFieldValue(const T* object, const char* fieldName,
                                          int32_t /*flags*/ = instanceBindingFlags) {
        CheckName(fieldName, "fieldName", "No field name specified.");
        const engine::ClassInfo* type = object ? engine::ClassRegistry::Global().ClassOfObject(*object) : nullptr;
        if (!type) throw ArgumentError("type", "Value cannot be null.");
        return FieldOf<V>(*type, MostDerived(object), fieldName);
    }
    // A registered field of the object's own class, else a constant of it: what C++ keeps of a property.
    template <class V, class T>
    static std::optional<V> GetPropertyValue(const T* provider, const char* propertyName,
                                             int32_t /*flags*/ = instanceBindingFlags) {
        if (!provider) throw ArgumentError("provider", "Value cannot be null.");
        CheckName(propertyName, "propertyName", "No property name specified.");
        const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOfObject(*provider);
        if (!type) {
            engine::Log::Error(std::string("The class of ") + typeid(*provider).name() + " is not registered");
            return std::nullopt;
        }
        if (type->FindField(propertyName).field) return FieldOf<V>(*type, MostDerived(provider), propertyName);
        return ConstantOf<V>(*type, propertyName);
    }

    // The class's annotations of kind A, those of the classes above it too when asked; empty when none.
    template <class A>
    static std::vector<const A*> GetCustomAttributes(const engine::ClassInfo* provider, bool inherit = false) {
        if (!provider) throw ArgumentError("provider", "Value cannot be null.");
        return provider->Annotations<A>(inherit);
    }

    // Text and the built-in number, character and truth types; enumerations and composites are not.
    static bool IsPrimitive(std::type_index type);

    // A new object of the object's class filled from its registered fields, as a save and load would: what
    // they point to is copied too, once for each object met. None, after an error line, when a class reached
    // is not registered.
    template <class T>
    requires std::has_virtual_destructor_v<T>
    static std::unique_ptr<T> DeepClone(const T& object) {
        return std::unique_ptr<T>(static_cast<T*>(DeepCloneOwned(MostDerived(&object), typeid(object), typeid(T))));
    }

    // A deep copy over the registered fields: every object reached through them is copied once, so objects
    // that two fields share stay shared in the copy and cycles close on the copies. Values, text and scene
    // references are copied as they are. None when the class is not registered.
    template <class T>
    static std::shared_ptr<T> DeepCloneAdvanced(const std::shared_ptr<T>& object) {
        if (!object) return nullptr;
        if constexpr (std::is_polymorphic_v<T>)
            return std::static_pointer_cast<T>(
                DeepCloneShared(dynamic_cast<const void*>(object.get()), typeid(*object), typeid(T)));
        else
            return std::static_pointer_cast<T>(DeepCloneShared(object.get(), typeid(T), typeid(T)));
    }

    // Copies every registered field of `other` into `component` and gives `component`; none, changing
    // nothing, when the two are of different classes or the class is not registered.
    static engine::Behaviour* GetCopyOf(engine::Behaviour* component, const engine::Behaviour* other);
    template <class T>
    static T* GetCopyOf(T* component, const T* other) {
        return static_cast<T*>(
            GetCopyOf(static_cast<engine::Behaviour*>(component), static_cast<const engine::Behaviour*>(other)));
    }
    // A new part of the copied part's class on the object, with its fields copied.
    static engine::Behaviour* AddComponent(engine::Object* object, const engine::Behaviour* toCopy);
    template <class T>
    static T* GetComponentForced(engine::Object* object) {
        if (!object) return nullptr;
        T* found = object->GetComponent<T>();
        return found ? found : object->AddComponent<T>();
    }
    // The object's part first, then its children's depth first; inactive ones only when asked.
    template <class T>
    static T* GetComponentInChildren(const engine::Object* object, bool includeInactive) {
        return object ? object->GetComponentInChildren<T>(includeInactive) : nullptr;
    }
    template <class T>
    static T* GetComponentInChildren(const engine::Behaviour* behaviour, bool includeInactive) {
        return behaviour ? GetComponentInChildren<T>(&behaviour->Owner(), includeInactive) : nullptr;
    }
    // A direct child of that name.
    static engine::Object* FindChild(const engine::Object* object, std::string_view name);
    // The object itself or an active descendant of that name, depth first.
    static engine::Object* FindChildGameObject(engine::Object* object, std::string_view name);
    // The name without its last "(Clone)" and what follows it.
    static std::string GetPrefabName(const engine::Object* object);
    static std::string GetPrefabName(std::string_view name);

    template <class T>
    static const WeakReference<T>* Checked(const WeakReference<T>* ref) {
        return WeakReference<T>::Exists(ref) ? ref : nullptr;
    }
    template <class T>
    static bool Exists(const WeakReference<T>* ref) {
        return WeakReference<T>::Exists(ref);
    }
    template <class V, class T>
    static V* To(const WeakReference<T>* ref) {
        return dynamic_cast<V*>(WeakReference<T>::To(ref));
    }

    // Whether the value and the flag share a bit, as 32-bit numbers: the highest bit alone is negative and so
    // gives false.
    template <class E>
    requires std::is_enum_v<E>
    static bool CheckFlag(E value, E flag) { return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) > 0; }

private:
    static void* DeepCloneOwned(const void* source, std::type_index dynamicType, std::type_index base);
    static std::shared_ptr<void> DeepCloneShared(const void* source, std::type_index dynamicType, std::type_index base);
    static void CheckName(const char* name, const char* param, const char* emptyMessage) {
        if (!name) throw ArgumentError(param, "Value cannot be null.");
        if (*name == '\0') throw ArgumentError(param, emptyMessage);
    }
    template <class V>
    static std::optional<V> StaticValue(const engine::ClassInfo* type, const char* name, const char* param,
                                        const char* emptyMessage) {
        CheckName(name, param, emptyMessage);
        if (!type) throw ArgumentError("type", "Value cannot be null.");
        return ConstantOf<V>(*type, name);
    }
    template <class T>
    static const void* MostDerived(const T* object) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(object);
        else
            return object;
    }
    static void WrongType(const engine::ClassInfo& type, std::string_view name);
    template <class V>
    static std::optional<V> ConstantOf(const engine::ClassInfo& type, std::string_view name) {
        for (const engine::ClassInfo* c = &type; c; c = c->Parent()) {
            const std::any* held = c->Table().FindConstant(name);
            if (!held) continue;
            if (const V* value = std::any_cast<V>(held)) return *value;
            WrongType(type, name);
            return std::nullopt;
        }
        engine::Log::Error("The class " + type.Name() + " has no member " + std::string(name));
        return std::nullopt;
    }
    template <class V>
    static std::optional<V> FieldOf(const engine::ClassInfo& type, const void* object, std::string_view name) {
        engine::ClassInfo::FieldRef ref = type.FindField(name);
        if (!ref.field) {
            engine::Log::Error("The class " + type.Name() + " has no field " + std::string(name));
            return std::nullopt;
        }
        const void* owner = type.Upcast(const_cast<void*>(object), ref.owner->Type());
        const V* value = owner ? ref.field->Get<V>(owner) : nullptr;
        if (!value) {
            WrongType(type, name);
            return std::nullopt;
        }
        return *value;
    }
};
