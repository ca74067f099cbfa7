#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "entities/components/AuthoredInPlace.h"
#include "entities/components/iComponent.h"
#include "foundation/Callback.h"
#include "foundation/TypeSerialized.h"

// The ordered component kinds of a definitions database (the entity database keeps one). Creating an entity makes
// the data of every kind in this order, and the registry initialises and updates the kinds in it.
class DBComponentManager : public engine::DataObject {
public:
    using KindList = std::vector<iComponent*>;

    // One kind of the list: its class and the kind object.
    class ComponentLink {
    public:
        // The class; when none, it is taken from the kind object's class on first read and kept.
        TypeSerialized componentType;
        engine::Ref<engine::DataObject> Component;

        ComponentLink() = default;
        // Makes the kind: an object of the class through the class registry's factory, named after its
        // NameShort, then its OnCreate. A class that cannot be made as a kind throws ComponentCastError.
        explicit ComponentLink(const engine::ClassInfo* type);

        // The kind object, made as the constructor makes it; none for no class.
        static engine::DataObject* MakeKind(const engine::ClassInfo* type);

        const engine::ClassInfo* ComponentType();
        // The kind object as a kind; none when it is missing or is not one.
        iComponent* Kind() const;

        static void Describe(engine::ClassBuilder<ComponentLink>& c) {
            c.Field("componentType", &ComponentLink::componentType).Field("Component", &ComponentLink::Component);
        }
    };

    // Authored inside the database it belongs to, each link naming its kind's class:
    //     {"_components": [{"componentType": {"typeName": "ComponentJobQueue"}}]}
    static constexpr bool kAuthoredInPlace = true;

    // The kinds, in authored order.
    std::vector<ComponentLink> _components;
    // Raised when the list changes.
    Callback<void()> OnComponentsChanged;

    // A new, empty manager named "components".
    static DBComponentManager* Create(Database<>* database);

    // The kind object of every link in link order, built on first request and then the same list object until
    // the links change. A link without a kind object gives no entry. Holders keep the list they got.
    std::shared_ptr<const KindList> GetComponents();

    // The present kind of that class with the warning "Component <name> do already exist.", or a new kind
    // appended to the list.
    iComponent* AddComponent(const engine::ClassInfo* type);
    // The present kind of that class, or AddComponent.
    iComponent* RequestComponent(const engine::ClassInfo* type);

    // The kind object whose class is exactly T; a class derived from T does not match.
    template <class T>
    T* GetComponent() const {
        const int index = IndexOfExactly(typeid(T));
        return index < 0 ? nullptr : dynamic_cast<T*>(_components[static_cast<size_t>(index)].Component.Get());
    }

    // Removes the link of that very kind object, destroys the kind at once and announces the change. Nothing
    // happens when no link holds it.
    void RemoveComponent(iComponent* kind);
    template <class T>
    void RemoveComponent() {
        RemoveAt(IndexOfExactly(typeid(T)));
    }

    // Drops the cached list and raises OnComponentsChanged.
    void ValidateComponents();

    // Removes from `list`, in place, every entry that is none or is not the kind object of a link.
    void CheckSelector(std::vector<engine::Ref<engine::DataObject>>& list) const;

    // Authored links name their class only: their kind objects are made here, in link order. A class that is
    // no kind is an error line and its link stays without a kind.
    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<DBComponentManager>& c) {
        c.Field("_components", &DBComponentManager::_components);
    }

private:
    int IndexOf(const engine::ClassInfo* type);
    int IndexOfExactly(const std::type_info& type) const;
    void RemoveAt(int index);

    std::shared_ptr<const KindList> listCache;
};
