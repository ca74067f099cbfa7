#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Database.h"

class EntityBase;
class iComponentData;
class iComponentSettings;

// A component kind: one shared object per kind (the job queue, the map object, the animator) that makes the
// data of every entity, keeps them in its lists and updates them. The kinds live in the entity database's kind
// list; ComponentBase<TSettings, TData> is the one implementation.
class iComponent {
public:
    virtual ~iComponent() = default;

    // Once, when the kind object is made for its link in the kind list.
    virtual void OnCreate() = 0;
    // When a registry starts: builds the registration steps from the kind's update declaration.
    virtual void Init() = 0;
    // Every frame, from the registry.
    virtual void Update() = 0;
    // An update in which every per-second data object runs at once.
    virtual void ForceUpdate() = 0;

    // Authoring: settings objects of this kind for a definition.
    virtual iComponentSettings* DuplicateSettings(iComponentSettings* settings, DatabaseEntry<>* definition) = 0;
    virtual iComponentSettings* MakeSettings(DatabaseEntry<>* definition, Database<>* database) = 0;
    virtual void RemoveSettings(iComponentSettings* settings) = 0;

    // The data of this kind for an entity, bound to it and to this kind; the entity owns it.
    virtual std::unique_ptr<iComponentData> MakeData(EntityBase* entity) = 0;
    // Join and leave this kind's lists.
    virtual void Subscribe(iComponentData* data) = 0;
    virtual void Unsubscribe(iComponentData* data) = 0;
    // Around a whole town leaving at once: the data objects that leave in between stay in the kind's lists
    // until EndLeaving takes them all out in one pass, instead of a search and an erase from the middle each.
    // Nothing updates the kind in between.
    virtual void BeginLeaving() {}
    virtual void EndLeaving() {}

    virtual iComponentSettings* GetDefaults() = 0;
    // Every settings object of this kind, of all definitions.
    virtual std::vector<iComponentSettings*> GetSettings() = 0;

    // The key of the kind's data in a saved entity's "cm" object ("JOB"), and its display name.
    virtual std::string_view NameShort() const = 0;
    virtual std::string_view NameFull() const = 0;
};
