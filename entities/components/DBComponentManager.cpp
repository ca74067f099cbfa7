/*
 * Keeps the ordered component kinds: makes each kind object from its class, finds it by class and
 * destroys it on removal. Links come from AddComponent, or are loaded and then completed by
 * OnAfterDeserialize. GetComponents hands out a cached list, so a change to the links has to drop
 * that cache; adding and removing do so through ValidateComponents, which also tells the
 * listeners.
 */
#include "entities/components/DBComponentManager.h"

#include <string>
#include <typeindex>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentCastError.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(DBComponentManager, engine::DataObject)

DBComponentManager::ComponentLink::ComponentLink(const engine::ClassInfo* type)
    : componentType(type), Component(MakeKind(type)) {}

engine::DataObject* DBComponentManager::ComponentLink::MakeKind(const engine::ClassInfo* type) {
    if (!type) return nullptr;
    std::unique_ptr<engine::DataObject> made = type->Create<engine::DataObject>();
    auto* kind = dynamic_cast<iComponent*>(made.get());
    // Thrown while `made` still owns the object, so an object that is no kind is freed here and
    // never adopted.
    if (!kind) throw ComponentCastError("Class " + type->Name() + " is not a component kind");
    made->SetName(std::string(kind->NameShort()));
    // Ownership moves out of `made`, but `kind` still points at the same object. OnCreate comes
    // last and so sees an object that is already named and adopted.
    engine::DataObject* object = engine::DataObject::Adopt(std::move(made));
    kind->OnCreate();
    return object;
}

const engine::ClassInfo* DBComponentManager::ComponentLink::ComponentType() {
    if (!componentType.Type() && Component)
        componentType = TypeSerialized(engine::ClassRegistry::Global().ClassOfObject(*Component.Get()));
    return componentType.Type();
}

iComponent* DBComponentManager::ComponentLink::Kind() const {
    return dynamic_cast<iComponent*>(Component.Get());
}

DBComponentManager* DBComponentManager::Create(Database<>* /*database*/) {
    return engine::DataObject::Create<DBComponentManager>("components");
}

void DBComponentManager::OnAfterDeserialize() {
    for (ComponentLink& link : _components) {
        // A link that already has its kind object is left alone, so a repeated call makes no
        // second one.
        if (link.Component || !link.componentType.Type()) continue;
        try {
            link.Component = ComponentLink::MakeKind(link.componentType.Type());
        } catch (const ComponentCastError& e) {
            // Caught per link, so one bad class does not keep the later links from getting their
            // kinds.
            engine::Log::Error(e.what(), this);
        }
    }
    listCache.reset();
}

std::shared_ptr<const DBComponentManager::KindList> DBComponentManager::GetComponents() {
    if (listCache) return listCache;
    // A new list is built instead of refilling the old one, because holders may still be walking
    // the list they got earlier.
    auto list = std::make_shared<KindList>();
    list->reserve(_components.size());
    for (const ComponentLink& link : _components) {
        if (iComponent* kind = link.Kind()) list->push_back(kind);
    }
    listCache = std::move(list);
    return listCache;
}

iComponent* DBComponentManager::AddComponent(const engine::ClassInfo* type) {
    if (!type) return nullptr;
    const int present = IndexOf(type);
    if (present >= 0) {
        engine::Log::Warning("Component " + (type ? type->Name() : std::string()) + " do already exist.", this);
        // A loaded link whose kind could not be made still names its class and counts as present,
        // so the result can be null here.
        return _components[static_cast<size_t>(present)].Kind();
    }
    // A class that is no kind throws from this line, before the listeners are told of a change.
    _components.emplace_back(type);
    iComponent* kind = _components.back().Kind();
    ValidateComponents();
    return kind;
}

iComponent* DBComponentManager::RequestComponent(const engine::ClassInfo* type) {
    const int present = IndexOf(type);
    return present >= 0 ? _components[static_cast<size_t>(present)].Kind() : AddComponent(type);
}

void DBComponentManager::RemoveComponent(iComponent* kind) {
    if (!kind) return;
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_components[i].Kind() == kind) {
            RemoveAt(static_cast<int>(i));
            return;
        }
    }
}

void DBComponentManager::ValidateComponents() {
    listCache.reset();
    Extensions::Execute(OnComponentsChanged);
}

void DBComponentManager::CheckSelector(std::vector<engine::Ref<engine::DataObject>>& list) const {
    std::erase_if(list, [this](const engine::Ref<engine::DataObject>& entry) {
        if (!entry) return true;
        for (const ComponentLink& link : _components) {
            if (link.Component == entry.Get()) return false;
        }
        return true;
    });
}

// Not const, because ComponentType() may store the class it takes from the kind object.
int DBComponentManager::IndexOf(const engine::ClassInfo* type) {
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_components[i].ComponentType() == type) return static_cast<int>(i);
    }
    return -1;
}

int DBComponentManager::IndexOfExactly(const std::type_info& type) const {
    for (size_t i = 0; i < _components.size(); ++i) {
        const engine::DataObject* kind = _components[i].Component.Get();
        // Compares the class of the live object, so a link without a kind object is passed over
        // even when its componentType names the class.
        if (kind && typeid(*kind) == type) return static_cast<int>(i);
    }
    return -1;
}

void DBComponentManager::RemoveAt(int index) {
    // The -1 of a failed lookup ends here, so removing an absent kind raises no change.
    if (index < 0 || static_cast<size_t>(index) >= _components.size()) return;
    // Read before the erase, which takes the link and its reference away. The kind is destroyed
    // once it is out of the list, and the listeners are told last.
    engine::DataObject* kind = _components[static_cast<size_t>(index)].Component.Get();
    _components.erase(_components.begin() + index);
    engine::DestroyNow(kind);
    ValidateComponents();
}
