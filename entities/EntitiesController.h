#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "foundation/GameVersion.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"
#include "player/PlayerStored.h"

class EntityBase;
class EntityData;
class iComponent;

// The registry of one player's town, saved under "en": it owns the entities, hands out their ids, finds them by
// id, definition, class and name, drives the component kinds once a frame, builds the views five per frame and
// starts every new entity one frame after it was registered. It also keeps the definitions held in storage and
// the level placements, authored on the registry object, which a load makes again unless the profile records
// them as gone.
class EntitiesController : public PlayerStored {
public:
    static constexpr const char* NameShort = "en";
    static constexpr const char* NameFull = "Entities";
    static constexpr uint16_t START_ID = 10;
    // The "v" the writer gives.
    static constexpr int32_t SaveVersion = 3;

    // A level placement.
    struct EntityDefault {
        // The packed id the entity gets.
        uint16_t ID = 0;
        engine::Ref<EntityData> Entity;
        // In the registry root's frame.
        engine::Vector3 Position;
        bool IsFlipped = false;
        // When defined, a profile last saved by an older version records the placement as gone.
        GameVersion OnlyFromVersion;
        engine::Ref<engine::Object> HierarchyParent;
        // Authored field values for the entity; empty for none.
        std::string SerializedInfo;
        // Placements this one hides until it is destroyed.
        std::vector<uint16_t> Owns;
        // 0, or the placement that must be gone before this one is made.
        uint16_t Parent = 0;

        static void Describe(engine::ClassBuilder<EntityDefault>& c);
    };

    using EntityList = std::vector<engine::Ref<EntityBase>>;
    using Predicate = std::function<bool(EntityBase*)>;

    // ---- instance fields ----
    engine::Transform* Transform = nullptr;
    uint16_t maxId = START_ID;
    uint16_t maxIdDef = START_ID;
    std::vector<uint16_t> freeIDs;
    std::vector<engine::Ref<EntityData>> entitiesInStorage;
    EntityList entities;
    std::vector<uint16_t> removed;
    // Per definition id; a slot stays empty until its first entity.
    std::vector<std::unique_ptr<EntityList>> existingCached;
    std::unordered_map<uint16_t, engine::Ref<EntityBase>> id2entity;
    std::vector<iComponent*> components;
    int32_t ShowBatch = 5;
    EntityList entitiesToStart;
    EntityList entitiesToShow;
    // Authored.
    std::vector<EntityDefault> defaults;

    // ---- shared by every registry ----
    static inline Callback<void(EntitiesController*)> OnLoaded;
    static const EntityList emptyList;
    static inline engine::RoutineHandle startRoutine;
    static inline engine::RoutineHandle showRoutine;
    // True while a view routine runs.
    static inline bool Loading = false;

    EntitiesController();
    // A template copy (a friend's player) takes the authored fields only.
    EntitiesController(const EntitiesController& other);
    ~EntitiesController() override;

    // ---- the stored part ----
    const std::string& GetNameShort() const override;
    const std::string& GetNameFull() const override;
    void OnActivated() override {}
    // Takes every view down; the entities and their data stay.
    void OnDeactivated() override;
    // The tree of SerializeText's text.
    JsonObjectPtr Serialize() override;
    bool SerializeText(std::string& text) override;
    // Empties the registry.
    void BeforeDeserialize(const JsonObjectPtr& data) override;
    // Rebuilds the town; none for a new profile.
    void Deserialize(const JsonObjectPtr& data) override;

    // ---- ids and membership ----
    uint16_t GetNextID(bool levelPlaced);
    void AddEntity(EntityBase* entity);
    void RemoveEntity(EntityBase* entity, bool isClearing);
    EntityBase* GetEntityByID(uint16_t packed) const;
    // The live list, in registration order.
    const EntityList& GetEntities() const { return entities; }

    // ---- by definition ----
    // Read-only and never none: the shared empty list for none or a definition without entities.
    std::span<const engine::Ref<EntityBase>> GetEntities(const EntityData* definition) const;
    EntityBase* GetEntity(const EntityData* definition) const;
    // 1 for the lowest id among the entities of its shown definition.
    int32_t GetEntityNo(EntityBase* entity) const;
    void AddToCache(EntityBase* entity, const EntityData* definition);
    void RemoveFromCache(EntityBase* entity, const EntityData* definition);
    void ModifyCache(EntityBase* entity, EntityData* from, EntityData* to);

    // ---- other finders ----
    EntityBase* GetEntity(std::string_view name) const;
    EntityBase* GetEntity(const Predicate& predicate) const;
    EntityList GetEntities(const Predicate& predicate) const;
    EntityList GetEntities(const engine::ClassInfo& type) const;
    // Entities whose job-queue recipes make an item of the tag mask (mask 0: an item without tags).
    EntityList GetEntities(int32_t tagMask) const;
    template <class T>
    std::vector<T*> GetEntities() const {
        std::vector<T*> found;
        for (const engine::Ref<EntityBase>& entity : entities) {
            if (auto* typed = dynamic_cast<T*>(entity.Get())) found.push_back(typed);
        }
        return found;
    }
    // Every entity of class T, whatever its definition: the definition only sizes the list.
    template <class T>
    std::vector<T*> GetEntities(const EntityData* definition) const {
        std::vector<T*> found;
        found.reserve(GetEntities(definition).size());
        for (const engine::Ref<EntityBase>& entity : entities) {
            if (auto* typed = dynamic_cast<T*>(entity.Get())) found.push_back(typed);
        }
        return found;
    }
    template <class T>
    T* GetEntity() const {
        for (const engine::Ref<EntityBase>& entity : entities) {
            if (auto* typed = dynamic_cast<T*>(entity.Get())) return typed;
        }
        return nullptr;
    }

    // ---- storage ----
    const std::vector<engine::Ref<EntityData>>& GetEntitiesInStorage() const { return entitiesInStorage; }
    std::vector<EntityData*> GetEntitiesInStorage(const std::function<bool(EntityData*)>& predicate) const;
    std::vector<EntityData*> GetEntitiesInStorage(int32_t definitionId) const;
    int32_t storageCount() const { return static_cast<int32_t>(entitiesInStorage.size()); }
    // Only when forced: the entity goes (with its view) and its shown definition joins the storage list.
    bool AddEntityInStorage(EntityBase* entity, bool forced);
    void RemoveEntityFromStorage(EntityBase* entity);
    void RemoveEntityFromStorage(const EntityData* definition);
    // Destroys the entity with its view and pays the price to the owner, shown from where the view stood.
    void SaleEntity(EntityBase* entity, const ::Item& price, bool isClearing);

    // ---- frames and loading ----
    // Queues a new entity for its start and its view.
    void RegisterStart(EntityBase* entity);
    // Every kind's per-second work at once.
    void ForceUpdate();

    // ---- level placements (those of the own player's registry) ----
    static const std::vector<EntityDefault>* Defaults();
    static std::shared_ptr<const EntityDefault> GetDefaults(uint16_t id);
    static std::optional<engine::Vector3> GetDefaultPosition(uint16_t id);
    static engine::Object* GetOriginalParent(uint16_t id);
    static bool GetOriginalFlipped(uint16_t id);
    static std::optional<std::string> GetSerializedJSON(uint16_t id);

    // Reveals the placements the destroyed entity's placement owns; nothing while the registry is emptied.
    void UpdateHiddens(EntityBase* entity, bool isClearing);
    void UpdateHiddens(const EntityDefault& record);
    // One more than the largest of 9 and every entity's number.
    void RecalculateMaxID();

    static void Describe(engine::ClassBuilder<EntitiesController>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One entity's step of a routine: what it throws is logged by the entity's definition and the walk goes on.
    void Guarded(EntityBase& entity, const std::function<void()>& step);
    engine::Routine ViewRoutine();
    engine::Routine StartQueueRoutine();
    // The definition's slot in existingCached; none for a definition without one.
    std::optional<size_t> SlotOf(const EntityData* definition) const;
    EntityList* CacheOf(const EntityData* definition, bool make);
    bool IsRemoved(uint16_t packed) const;
    void CreatePlacement(const EntityDefault& record);
    // Steps of the load.
    void ReadIdLists(const JsonObjectPtr& data, int32_t version);
    void CreatePlacements(bool hasData);
    void ReadStorageList(const JsonObjectPtr& data);
    void ReadEntityList(const JsonObjectPtr& data, int32_t version);
    void RepairFreeIDs(const JsonArray& list);
    void RaiseMaxIdAboveSaved(const JsonArray& list);

    Callback<void(EntityBase*, bool)>::Token destroyToken_;
    Callback<void(EntityBase*, EntityData*, EntityData*)>::Token dataChangedToken_;
};
