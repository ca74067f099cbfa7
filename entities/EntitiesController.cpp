/*
 * Keeps one player's town in memory and moves it to and from the save text. An entity enters
 * through AddEntity, which gives it an id if it has none and files it in three places that must
 * agree: the ordered list, the id map and the per-definition cache. RegisterStart queues it for
 * two routines, one building views in batches and one calling Start. A load first empties the
 * registry, then reads the id lists, makes the level placements, and reads storage and the saved
 * entities. Placement lookups go through one static index, built from the own player's registry
 * whichever registry asks.
 */
#include "entities/EntitiesController.h"

#include <algorithm>

#include "engine/core/FrameLatch.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "entities/EntityBase.h"
#include "entities/EntityID.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/DBComponentManager.h"
#include "entities/components/iComponent.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/Extensions.h"
#include "foundation/ISerializeableHelpers.h"
#include "foundation/ItemData.h"
#include "foundation/JSONHelper.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(EntitiesController, PlayerStored)

const EntitiesController::EntityList EntitiesController::emptyList;

namespace {

// The placement index: built on the first lookup from the own player's placements and kept while that registry
// lives (a new scene brings a new own player and so a new index).
struct PlacementIndex {
    // The registry the index was built from; Index compares it with the current own registry to
    // decide whether to rebuild.
    engine::Ref<EntitiesController> source;
    bool built = false;
    // Holds shared copies of the records, so one handed out by GetDefaults stays valid after the
    // index is cleared or rebuilt.
    std::unordered_map<uint16_t, std::shared_ptr<const EntitiesController::EntityDefault>> byId;
};

PlacementIndex& Placements() {
    static PlacementIndex index;
    return index;
}

EntitiesController* OwnRegistry() {
    Player* own = Player::Current();
    return own ? own->Entities.Get() : nullptr;
}

// Returns the cached index while the own registry is the one it was built from, and rebuilds it
// otherwise. Without an own player the index stays empty and unbuilt, so the next lookup tries
// again. Later edits to that registry's defaults are not picked up. If two records share an ID,
// emplace keeps the first.
const PlacementIndex& Index() {
    PlacementIndex& index = Placements();
    EntitiesController* own = OwnRegistry();
    if (index.built && index.source.Get() == own && own) return index;
    index.byId.clear();
    index.source = own;
    index.built = own != nullptr;
    if (own) {
        for (const EntitiesController::EntityDefault& record : own->defaults)
            index.byId.emplace(record.ID, std::make_shared<EntitiesController::EntityDefault>(record));
    }
    return index;
}

// The kinds are shared by every registry: the first registry to run in a frame drives them, the others skip.
engine::FrameLatch& DriveLatch() {
    static engine::FrameLatch latch;
    return latch;
}

// Linear search, then append: the order of first appearance is kept, so adding 14, 12, 14 gives
// 14, 12.
template <class T>
void AppendOnce(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Removes one match at most and keeps the order of the rest; a value that is not in the list is
// ignored.
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

// The kinds' lists taken out of in one sweep each, for as long as it lives.
class KindsLeaving {
public:
    // The list is copied into kinds_, so the destructor ends the sweep on the same kinds that
    // began it, even if the caller's vector has changed by then.
    explicit KindsLeaving(const std::vector<iComponent*>& kinds) : kinds_(kinds) {
        for (iComponent* kind : kinds_)
            if (kind) kind->BeginLeaving();
    }
    // Running in the destructor closes the sweep also when an exception leaves the scope.
    ~KindsLeaving() {
        for (iComponent* kind : kinds_)
            if (kind) kind->EndLeaving();
    }
    KindsLeaving(const KindsLeaving&) = delete;
    KindsLeaving& operator=(const KindsLeaving&) = delete;

private:
    const std::vector<iComponent*> kinds_;
};

// 0 is the fallback for the cast. It also means "no number" among ids, and GetNextID passes over
// it in the free list.
uint16_t ToUShort(const AnyValue& value) {
    return Extensions::Cast<uint16_t>(value, uint16_t{0});
}

}  // namespace

void EntitiesController::EntityDefault::Describe(engine::ClassBuilder<EntityDefault>& c) {
    c.Field("ID", &EntityDefault::ID)
        .Field("Entity", &EntityDefault::Entity)
        .Field("Position", &EntityDefault::Position)
        .Field("IsFlipped", &EntityDefault::IsFlipped)
        .Field("OnlyFromVersion", &EntityDefault::OnlyFromVersion)
        .Field("HierarchyParent", &EntityDefault::HierarchyParent)
        .Field("SerializedInfo", &EntityDefault::SerializedInfo)
        .Field("Owns", &EntityDefault::Owns)
        .Field("Parent", &EntityDefault::Parent);
}

// Only the authored fields are described here. The running state, such as entities and free
// numbers, is saved by SerializeText instead.
void EntitiesController::Describe(engine::ClassBuilder<EntitiesController>& c) {
    DescribeNames(c);
    c.Field("defaults", &EntitiesController::defaults).Field("ShowBatch", &EntitiesController::ShowBatch);
}

EntitiesController::EntitiesController() {
    freeIDs.reserve(32);
    entitiesToStart.reserve(100);
    entitiesToShow.reserve(100);
}

// Ids, entity lists, queues and subscriptions start fresh rather than being copied, so the copy
// never shares entities with its template. Its cache has no slots until Awake sizes it.
EntitiesController::EntitiesController(const EntitiesController& other)
    : PlayerStored(other), ShowBatch(other.ShowBatch), defaults(other.defaults) {
    freeIDs.reserve(32);
    entitiesToStart.reserve(100);
    entitiesToShow.reserve(100);
}

EntitiesController::~EntitiesController() = default;

// The name is returned by reference, so it needs a string that outlives the call; the constant is
// only a char pointer.
const std::string& EntitiesController::GetNameShort() const {
    static const std::string name = NameShort;
    return name;
}

const std::string& EntitiesController::GetNameFull() const {
    static const std::string name = NameFull;
    return name;
}

// ---- waking, enabling, frames ----

void EntitiesController::Awake() {
    Transform = &GetTransform();
    EntityDatabase* database = EntityDatabase::instance();
    components.clear();
    // Without a database there are no kinds and no cache slots, and the per-definition finders
    // then report nothing.
    if (database) {
        if (auto kinds = database->Components()->GetComponents()) components.assign(kinds->begin(), kinds->end());
    }
    for (iComponent* kind : components)
        kind->Init();
    existingCached.clear();
    // One slot per definition id from 0 to MaxID: a MaxID of 41 gives 42 slots. The clamp to -1
    // turns any negative MaxID into zero slots instead of a huge unsigned size.
    existingCached.resize(database ? static_cast<size_t>(std::max(database->MaxID(), -1) + 1) : 0);
}

void EntitiesController::OnEnable() {
    // Dropping the old token first keeps a repeated enable from leaving two subscriptions, which
    // would run each handler twice.
    EntityBase::OnEntityDestroy.Unsubscribe(destroyToken_);
    destroyToken_ = EntityBase::OnEntityDestroy.Subscribe(
        [this](EntityBase* entity, bool isClearing) { UpdateHiddens(entity, isClearing); });
    EntityBase::OnEntityDataChanged.Unsubscribe(dataChangedToken_);
    dataChangedToken_ = EntityBase::OnEntityDataChanged.Subscribe(
        [this](EntityBase* entity, EntityData* from, EntityData* to) { ModifyCache(entity, from, to); });
}

// The handlers capture this registry's raw pointer, so they must be gone before the registry is.
void EntitiesController::OnDisable() {
    EntityBase::OnEntityDestroy.Unsubscribe(destroyToken_);
    EntityBase::OnEntityDataChanged.Unsubscribe(dataChangedToken_);
    destroyToken_ = {};
    dataChangedToken_ = {};
}

void EntitiesController::Update() {
    if (!DriveLatch().Take()) return;
    for (iComponent* kind : components)
        kind->Update();
}

// Goes past the frame latch that Update obeys, so it runs even if the kinds were already driven
// this frame.
void EntitiesController::ForceUpdate() {
    for (iComponent* kind : components)
        kind->ForceUpdate();
}

void EntitiesController::OnDestroy() {
    // The argument is ignored there. The call stops the routines, which work on this registry's
    // queues, and destroys the entities.
    BeforeDeserialize(nullptr);
}

void EntitiesController::OnDeactivated() {
    // Walks a copy, so the loop stays valid if taking a view down changes the entity list.
    const EntityList all = entities;
    for (const engine::Ref<EntityBase>& entity : all) {
        if (EntityBase* live = entity.Get()) live->ViewObjectDestroy();
    }
}

// ---- ids and membership ----

uint16_t EntitiesController::GetNextID(bool levelPlaced) {
    // Placements count up on their own counter. Other entities reuse the first nonzero free number
    // before maxId grows: with a free list of 0, 14, 12 the next numbers are 14, then 12, then
    // maxId. The result is the packed id, while the free list and both counters hold bare numbers.
    uint16_t number;
    // Number 0 stands for no number, so a damaged free list that holds it never hands it out.
    const auto free = std::find_if(freeIDs.begin(), freeIDs.end(), [](uint16_t n) { return n != 0; });
    if (levelPlaced) {
        number = maxIdDef++;
    } else if (free != freeIDs.end()) {
        number = *free;
        freeIDs.erase(free);
    } else {
        number = maxId++;
    }
    return EntityID::GetValue(number, levelPlaced);
}

void EntitiesController::AddEntity(EntityBase* entity) {
    if (!entity) return;
    // The id must be set before the map entry below is made, since that entry is keyed by it. An
    // entity that arrives with an id keeps it.
    if (entity->ID() == 0) entity->ID(GetNextID(false));
    entities.emplace_back(entity);
    // If the id is already in the map, the newer entity replaces the older one for lookups by id,
    // while both stay in the list.
    id2entity[entity->ID()] = entity;
    AddToCache(entity, entity->GetEntityData());
}

void EntitiesController::RemoveEntity(EntityBase* entity, bool isClearing) {
    // While the registry is being emptied, BeforeDeserialize clears the lists in bulk, and freed
    // or removed numbers must not be recorded.
    if (isClearing || !entity) return;
    const uint16_t id = entity->ID();
    // The entry is erased only if it still points to this entity, because another one may have
    // taken over the same id.
    if (auto it = id2entity.find(id); it != id2entity.end() && it->second.Get() == entity) id2entity.erase(it);
    // A placement's packed id goes to removed, so that the next load does not make it again. Any
    // other entity gives its bare number back for reuse, once, or GetNextID could hand it to two
    // entities.
    if (EntityID::GetDefault(id)) {
        removed.push_back(id);
    } else {
        AppendOnce(freeIDs, EntityID::GetID(id));
    }
    EraseFirst(entities, engine::Ref<EntityBase>(entity));
    // This relies on the entity still showing the definition it was cached under; ModifyCache
    // keeps that true when the definition changes.
    RemoveFromCache(entity, entity->GetEntityData());
}

EntityBase* EntitiesController::GetEntityByID(uint16_t packed) const {
    auto it = id2entity.find(packed);
    return it == id2entity.end() ? nullptr : it->second.Get();
}

// ---- by definition ----

std::optional<size_t> EntitiesController::SlotOf(const EntityData* definition) const {
    // Ids outside the range sized in Awake have no slot, so an entity with such a definition is
    // registered but not found by definition.
    if (!definition || definition->id < 0 || static_cast<size_t>(definition->id) >= existingCached.size())
        return std::nullopt;
    return static_cast<size_t>(definition->id);
}

EntitiesController::EntityList* EntitiesController::CacheOf(const EntityData* definition, bool make) {
    const std::optional<size_t> slot = SlotOf(definition);
    if (!slot) return nullptr;
    // Lists are made on demand when adding. Removal passes make as false, so it does not create a
    // list just to find it empty.
    if (!existingCached[*slot] && make) existingCached[*slot] = std::make_unique<EntityList>();
    return existingCached[*slot].get();
}

// The span looks straight into the cached list. Adding or removing an entity of that definition
// can invalidate it, so copy it before doing either in a loop.
std::span<const engine::Ref<EntityBase>> EntitiesController::GetEntities(const EntityData* definition) const {
    const std::optional<size_t> slot = SlotOf(definition);
    const EntityList* list = slot ? existingCached[*slot].get() : nullptr;
    return list ? std::span<const engine::Ref<EntityBase>>(*list) : std::span<const engine::Ref<EntityBase>>(emptyList);
}

EntityBase* EntitiesController::GetEntity(const EntityData* definition) const {
    for (const engine::Ref<EntityBase>& entity : GetEntities(definition)) {
        if (EntityBase* live = entity.Get()) return live;
    }
    return nullptr;
}

// Counts the entities of the same definition whose id is not above this one's: with ids 12, 15 and
// 20, the entity with 15 is number 2. The number can drop when an entity with a lower id goes.
// None gives 0.
int32_t EntitiesController::GetEntityNo(EntityBase* entity) const {
    if (!entity) return 0;
    int32_t number = 0;
    for (const engine::Ref<EntityBase>& other : GetEntities(entity->GetEntityData())) {
        if (other && other->ID() <= entity->ID()) ++number;
    }
    return number;
}

void EntitiesController::AddToCache(EntityBase* entity, const EntityData* definition) {
    if (EntityList* list = CacheOf(definition, true)) list->emplace_back(entity);
}

void EntitiesController::RemoveFromCache(EntityBase* entity, const EntityData* definition) {
    if (EntityList* list = CacheOf(definition, false)) EraseFirst(*list, engine::Ref<EntityBase>(entity));
}

void EntitiesController::ModifyCache(EntityBase* entity, EntityData* from, EntityData* to) {
    // Only the registry that holds the entity keeps its cache.
    if (!entity || entity->Controller.Get() != this) return;
    // The entity joins the end of its new list, so the cache order can differ from the
    // registration order. A definition without a slot is skipped on either side.
    RemoveFromCache(entity, from);
    AddToCache(entity, to);
}

// ---- other finders ----

EntityBase* EntitiesController::GetEntity(std::string_view name) const {
    return GetEntity([name](EntityBase* entity) {
        EntityData* shown = entity->GetEntityData();
        return shown && shown->Name() == name;
    });
}

EntityBase* EntitiesController::GetEntity(const Predicate& predicate) const {
    for (const engine::Ref<EntityBase>& entity : entities) {
        if (EntityBase* live = entity.Get(); live && predicate(live)) return live;
    }
    return nullptr;
}

// Returns its own list, so a caller may add or destroy entities while walking the result.
EntitiesController::EntityList EntitiesController::GetEntities(const Predicate& predicate) const {
    EntityList found;
    for (const engine::Ref<EntityBase>& entity : entities) {
        if (EntityBase* live = entity.Get(); live && predicate(live)) found.push_back(entity);
    }
    return found;
}

EntitiesController::EntityList EntitiesController::GetEntities(const engine::ClassInfo& type) const {
    const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
    return GetEntities([&](EntityBase* entity) {
        // The class is looked up from the object at run time; an entity whose class the registry
        // does not know is left out.
        const engine::ClassInfo* info = registry.ClassOfObject(*entity);
        return info && info->DerivesFrom(type);
    });
}

EntitiesController::EntityList EntitiesController::GetEntities(int32_t tagMask) const {
    return GetEntities([tagMask](EntityBase* entity) {
        const auto* jobs = entity->GetSettings<ComponentJobQueueSettings>();
        if (!jobs) return false;
        for (const ItemCraftData& recipe : jobs->RecipeList) {
            const ItemData* item = recipe.Item.Data();
            if (!item) continue;
            // One shared tag is enough: mask 6 accepts an item with tags 2, since 2 & 6 is 2, but
            // not one with tags 1. One fitting recipe selects the entity.
            if (tagMask != 0 ? static_cast<int32_t>(item->TagMask & tagMask) > 0 : item->TagMask == 0) return true;
        }
        return false;
    });
}

// ---- storage ----

std::vector<EntityData*> EntitiesController::GetEntitiesInStorage(
    const std::function<bool(EntityData*)>& predicate) const {
    std::vector<EntityData*> found;
    for (const engine::Ref<EntityData>& definition : entitiesInStorage) {
        if (EntityData* live = definition.Get(); live && predicate(live)) found.push_back(live);
    }
    return found;
}

std::vector<EntityData*> EntitiesController::GetEntitiesInStorage(int32_t definitionId) const {
    return GetEntitiesInStorage([definitionId](EntityData* definition) { return definition->id == definitionId; });
}

bool EntitiesController::AddEntityInStorage(EntityBase* entity, bool forced) {
    if (!forced || !entity) return false;
    // The definition is read before Destroy, while the entity is still whole.
    EntityData* shown = entity->GetEntityData();
    entity->Destroy(false, true);
    entitiesInStorage.emplace_back(shown);
    return true;
}

void EntitiesController::RemoveEntityFromStorage(EntityBase* entity) {
    if (entity) RemoveEntityFromStorage(entity->GetEntityData());
}

void EntitiesController::RemoveEntityFromStorage(const EntityData* definition) {
    // Removes one entry per call, so other stored copies of the same definition stay.
    auto it = std::find_if(entitiesInStorage.begin(), entitiesInStorage.end(),
                           [definition](const engine::Ref<EntityData>& stored) { return stored.Get() == definition; });
    if (it != entitiesInStorage.end()) entitiesInStorage.erase(it);
}

void EntitiesController::SaleEntity(EntityBase* entity, const ::Item& price, bool isClearing) {
    if (!entity) return;
    // The view object and the owner are fetched before Destroy, because the payment below needs
    // both after the entity is gone.
    engine::Ref<engine::Object> shownFrom = entity->ViewGameObject();
    ::Player* owner = entity->Player();
    entity->Destroy(isClearing, true);
    // Without an owner or its items nothing is paid, but the entity has already been destroyed.
    if (owner && owner->Items)
        owner->Items->AddItem(&price, shownFrom.Get(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
}

// ---- queues and routines ----

void EntitiesController::RegisterStart(EntityBase* entity) {
    // Both routines wait before they first read their queue, so the entity added below is seen
    // even if a routine begins to run at once.
    if (!showRoutine.IsRunning()) showRoutine = engine::Behaviour::StartRoutineSafe(this, ViewRoutine());
    if (!startRoutine.IsRunning()) startRoutine = engine::Behaviour::StartRoutineSafe(this, StartQueueRoutine());
    entitiesToStart.emplace_back(entity);
    entitiesToShow.emplace_back(entity);
}

void EntitiesController::Guarded(EntityBase& entity, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        // The exception text has to be fetched inside the handler, where the exception is still
        // current.
        engine::Log::Error(entity.name() + ": " + Extensions::CurrentExceptionText(), this);
    }
}

engine::Routine EntitiesController::ViewRoutine() {
    Loading = true;
    co_await engine::Wait::NextFrame();
    while (!entitiesToShow.empty()) {
        int32_t built = 0;
        // The loop goes by index and reads the size again each time, because entities registered
        // during a wait or a view's creation are appended to this same list. They are built in the
        // same run.
        for (size_t i = 0; i < entitiesToShow.size(); ++i) {
            EntityBase* entity = entitiesToShow[i].Get();
            if (!entity) continue;
            Guarded(*entity, [entity] { entity->ViewObjectCreate(); });
            // With a batch of 5, twelve entities take three frames: five, five, two. Dead entries
            // do not count. A batch of 1 or less builds one view per frame.
            if (++built >= ShowBatch) {
                built = 0;
                co_await engine::Wait::NextFrame();
            }
        }
        // No wait lies between the last size check and this clear, so no newly queued entity is
        // lost.
        entitiesToShow.clear();
    }
    // The handle and the flag are reset before the callback, so a listener that registers an
    // entity starts a new view routine.
    showRoutine.Reset();
    Loading = false;
    Extensions::Execute(OnLoaded, this);
}

engine::Routine EntitiesController::StartQueueRoutine() {
    // Waiting for the end of this frame and then for the next lets the code that registered the
    // entity finish setting it up before Start runs.
    co_await engine::Wait::EndOfFrame();
    co_await engine::Wait::NextFrame();
    // There is no wait in this loop, so the whole queue starts in one frame, including entities
    // that a Start call registers on the way.
    for (size_t i = 0; i < entitiesToStart.size(); ++i) {
        EntityBase* entity = entitiesToStart[i].Get();
        if (!entity) continue;
        Guarded(*entity, [entity] { entity->Start(); });
    }
    entitiesToStart.clear();
    startRoutine.Reset();
}

// ---- level placements ----

const std::vector<EntitiesController::EntityDefault>* EntitiesController::Defaults() {
    EntitiesController* own = OwnRegistry();
    return own ? &own->defaults : nullptr;
}

std::shared_ptr<const EntitiesController::EntityDefault> EntitiesController::GetDefaults(uint16_t id) {
    const PlacementIndex& index = Index();
    auto it = index.byId.find(id);
    return it == index.byId.end() ? nullptr : it->second;
}

std::optional<engine::Vector3> EntitiesController::GetDefaultPosition(uint16_t id) {
    auto record = GetDefaults(id);
    // No value means there is no such placement, which keeps it apart from a placement at the
    // origin.
    return record ? std::optional<engine::Vector3>(record->Position) : std::nullopt;
}

engine::Object* EntitiesController::GetOriginalParent(uint16_t id) {
    auto record = GetDefaults(id);
    return record ? record->HierarchyParent.Get() : nullptr;
}

bool EntitiesController::GetOriginalFlipped(uint16_t id) {
    auto record = GetDefaults(id);
    return record && record->IsFlipped;
}

std::optional<std::string> EntitiesController::GetSerializedJSON(uint16_t id) {
    auto record = GetDefaults(id);
    return record && !record->SerializedInfo.empty() ? std::optional<std::string>(record->SerializedInfo)
                                                     : std::nullopt;
}

bool EntitiesController::IsRemoved(uint16_t packed) const {
    return std::find(removed.begin(), removed.end(), packed) != removed.end();
}

void EntitiesController::CreatePlacement(const EntityDefault& record) {
    EntityBase* entity = EntityBase::Create(record.Entity.Get(), record.Position, record.ID, this);
    // The entity gets the index's shared copy rather than the address of record, which lives in a
    // registry's vector.
    if (entity) entity->Defaults = GetDefaults(record.ID);
}

void EntitiesController::UpdateHiddens(EntityBase* entity, bool isClearing) {
    // Emptying the town must not bring hidden placements to life. Ids without a placement record
    // find nothing below and end here too.
    if (isClearing || !entity) return;
    if (auto record = GetDefaults(entity->ID())) UpdateHiddens(*record);
}

void EntitiesController::UpdateHiddens(const EntityDefault& record) {
    for (uint16_t owned : record.Owns) {
        // An owned placement already recorded as gone stays gone: with Owns 7, 8 and 8 in removed,
        // only 7 is made.
        if (IsRemoved(owned)) continue;
        auto hidden = GetDefaults(owned);
        if (hidden) EntityBase::Create(hidden->Entity.Get(), hidden->Position, hidden->ID, this);
    }
}

void EntitiesController::RecalculateMaxID() {
    // Starting one below START_ID makes an empty registry give START_ID, which is 10; with numbers
    // 12 and 30 the result is 31.
    uint16_t largest = START_ID - 1;
    for (const engine::Ref<EntityBase>& entity : entities) {
        if (entity) largest = std::max(largest, EntityID::GetID(entity->ID()));
    }
    maxId = static_cast<uint16_t>(largest + 1);
}

// ---- saving ----

JsonObjectPtr EntitiesController::Serialize() {
    // The tree is parsed back from the text, so the two forms of a save cannot drift apart.
    std::string text;
    SerializeText(text);
    return JsonObject::FromJson(text);
}

// Every entity writes itself straight into the text: a town of thousands would otherwise build a tree of
// objects per entity, write it and free it.
bool EntitiesController::SerializeText(std::string& text) {
    MiniJson::Writer json(text);
    json.BeginObject();
    json.Member("max", maxId);
    std::vector<uint16_t> temporaryNumbers;
    for (const engine::Ref<EntityBase>& entity : entities) {
        EntityBase* live = entity.Get();
        if (!live) continue;
        // This pass is finished before the list is written. Temporary entities that are not
        // placements are left out, as they are not saved.
        if (live->IsDefault() || !live->IsTemporary) live->BeforeSerialize();
        // The flag is read after BeforeSerialize, so a change made there counts.
        if (live->IsTemporary && !live->IsDefault()) temporaryNumbers.push_back(live->IDLocal());
    }
    json.Key("list");
    json.BeginArray();
    for (const engine::Ref<EntityBase>& entity : entities) {
        EntityBase* live = entity.Get();
        if (!live) continue;
        if (!live->IsTemporary) {
            // The position is kept so that an entity whose Write returns false can be taken out
            // again, leaving no half-written object in the list.
            const MiniJson::Writer::Mark before = json.Here();
            json.BeginObject();
            if (live->Write(json))
                json.EndObject();
            else
                json.Back(before);
        } else if (live->IsDefault()) {
            // A temporary placement is not written, so without this mark the next load would make
            // it anew. It has to happen before the "rem" list is built below. The mark also stays
            // in the live registry.
            AppendOnce(removed, live->ID());
        }
    }
    json.EndArray();
    json.Key("stlist");
    json.BeginArray();
    // An entry whose definition is gone is written as -1, the same value the reader falls back to.
    for (const engine::Ref<EntityData>& definition : entitiesInStorage)
        json.Value(definition ? definition->id : -1);
    json.EndArray();
    // This version reads each number of the two lists once, so it writes them once: numbers a later version kept
    // twice would otherwise read back to other lists.
    std::vector<uint16_t> removedOnce;
    for (uint16_t number : removed)
        AppendOnce(removedOnce, number);
    const auto numbers = [&json](const char* key, const std::vector<uint16_t>& list) {
        json.Key(key);
        json.BeginArray();
        for (uint16_t number : list)
            json.Value(number);
        json.EndArray();
    };
    numbers("rem", removedOnce);
    std::vector<uint16_t> freeOnce;
    for (uint16_t number : freeIDs)
        AppendOnce(freeOnce, number);
    // Temporary entities will not exist after a load, so the save lists their numbers as free. The
    // live freeIDs is left alone, because those entities still hold the numbers.
    for (uint16_t number : temporaryNumbers)
        AppendOnce(freeOnce, number);
    numbers("fid", freeOnce);
    json.Member("v", SaveVersion);
    json.EndObject();
    return true;
}

void EntitiesController::BeforeDeserialize(const JsonObjectPtr& /*data*/) {
    // The queues and routines go first, so that no view or start step runs on an entity being
    // destroyed below.
    entitiesToShow.clear();
    entitiesToStart.clear();
    engine::RoutineScheduler::Stop(showRoutine);
    engine::RoutineScheduler::Stop(startRoutine);
    showRoutine.Reset();
    startRoutine.Reset();
    Loading = false;
    {
        // The whole town goes: each kind sweeps its lists once at the end rather than once per data object.
        const KindsLeaving leaving(components);
        // Walks a copy, since destroying an entity may change the list. The first argument to
        // Destroy is the clearing flag.
        const EntityList all = entities;
        for (const engine::Ref<EntityBase>& entity : all) {
            if (EntityBase* live = entity.Get()) live->Destroy(true, true);
        }
    }
    // The lists are emptied here because RemoveEntity does nothing while clearing. The cache keeps
    // its slots and loses just their lists, as only Awake sizes it. Storage and maxId are left for
    // Deserialize to replace.
    entities.clear();
    removed.clear();
    freeIDs.clear();
    id2entity.clear();
    for (auto& slot : existingCached)
        slot.reset();
}

// Expects an emptied registry, since the id lists are appended to and not cleared here. The order
// matters: removed must be filled before the placements are made, and freeIDs before the entity
// list is checked against it. The kinds are updated last, when the town is complete. A save
// without "v" counts as version 1.
void EntitiesController::Deserialize(const JsonObjectPtr& data) {
    const int32_t version = JSONHelper::Get<int32_t>(data, "v", 1);
    maxId = JSONHelper::Get<uint16_t>(data, "max", START_ID);
    ReadIdLists(data, version);
    CreatePlacements(data != nullptr);
    ReadStorageList(data);
    ReadEntityList(data, version);
    ForceUpdate();
}

void EntitiesController::ReadIdLists(const JsonObjectPtr& data, int32_t version) {
    // Saves up to this version have repeated numbers dropped, while a later version's lists are
    // read as they stand.
    const bool once = version <= SaveVersion;
    auto read = [&](const char* key, std::vector<uint16_t>& into) {
        JsonArrayPtr list = JSONHelper::Get<JsonArrayPtr>(data, key, nullptr);
        if (!list) return;
        for (const AnyValue& element : *list) {
            const uint16_t value = ToUShort(element);
            if (once) {
                AppendOnce(into, value);
            } else {
                into.push_back(value);
            }
        }
    };
    read("fid", freeIDs);
    read("rem", removed);
}

void EntitiesController::CreatePlacements(bool hasData) {
    ::Player* owner = Player.Get();
    const GameVersion loaded = owner ? owner->VersionLoaded : GameVersion();
    // The own player's placements, also for a friend's town.
    const std::vector<EntityDefault>* placements = Defaults();
    // Without an own player, this registry's authored placements are used.
    for (const EntityDefault& record : placements ? *placements : defaults) {
        if (IsRemoved(record.ID)) continue;
        // A new profile has no data and so gets these placements as well; only a loaded older town
        // goes without them.
        if (record.OnlyFromVersion.IsDefined() && hasData && loaded < record.OnlyFromVersion) {
            // The mark takes effect at once: a record further down the list that has this one as
            // its Parent passes the check below.
            removed.push_back(record.ID);
            continue;
        }
        // Still hidden behind its parent; UpdateHiddens makes it when an entity whose placement
        // owns it is destroyed.
        if (record.Parent != 0 && !IsRemoved(record.Parent)) continue;
        CreatePlacement(record);
    }
}

void EntitiesController::ReadStorageList(const JsonObjectPtr& data) {
    // Cleared before the early return, so a save without the list leaves storage empty rather than
    // keeping old entries.
    entitiesInStorage.clear();
    JsonArrayPtr list = JSONHelper::Get<JsonArrayPtr>(data, "stlist", nullptr);
    EntityDatabase* database = EntityDatabase::instance();
    if (!list || !database) return;
    for (const AnyValue& element : *list) {
        // Repeated ids are kept, as each stands for one stored entity. An id for which the
        // database gives no definition is dropped.
        if (EntityData* definition = (*database)[Extensions::Cast<int32_t>(element, -1)])
            entitiesInStorage.emplace_back(definition);
    }
}

void EntitiesController::ReadEntityList(const JsonObjectPtr& data, int32_t version) {
    JsonArrayPtr list = JSONHelper::Get<JsonArrayPtr>(data, "list", nullptr);
    if (!list) return;
    if (version < SaveVersion) RepairFreeIDs(*list);
    // A record without its number takes the next one, which must not be one that a later record holds.
    RaiseMaxIdAboveSaved(*list);
    for (const AnyValue& element : *list) {
        if (element.IsNone()) continue;
        JsonObjectPtr saved = element.RefAs<JsonObject>();
        // This stops the load: the exception leaves Deserialize, and the entities created so far
        // stay registered.
        if (!saved) throw ISerializeableHelpers::CastError("An element of the entity list is not an object");
        EntityBase::Create(saved, this);
    }
    RaiseMaxIdAboveSaved(*list);
    // A second walk, once every record has been created, lets AfterDeserialize find entities that
    // come later in the save. It goes over a copy, so the step may add or remove entities.
    const EntityList all = entities;
    for (const engine::Ref<EntityBase>& entity : all) {
        EntityBase* live = entity.Get();
        if (live && live->JSONData) live->AfterDeserialize(live->JSONData);
    }
}

void EntitiesController::RepairFreeIDs(const JsonArray& list) {
    EntityDatabase* database = EntityDatabase::instance();
    for (const AnyValue& element : list) {
        JsonObjectPtr saved = element.RefAs<JsonObject>();
        if (!saved) continue;
        const auto id = JSONHelper::Get<uint16_t>(saved, "eId", 0);
        // Placement ids are tracked in removed and not in the free list, so they cannot clash with
        // it.
        if (EntityID::GetDefault(id)) continue;
        const uint16_t number = EntityID::GetID(id);
        auto it = std::find(freeIDs.begin(), freeIDs.end(), number);
        if (it == freeIDs.end()) continue;
        // The definition is looked up only to name the entity in the log; the repair does not
        // depend on it.
        EntityData* definition = database ? (*database)[JSONHelper::Get<int32_t>(saved, "sId", -1)] : nullptr;
        if (!definition) {
            EntityBase* registered = GetEntityByID(id);
            definition = registered ? registered->GetEntityData() : nullptr;
        }
        engine::Log::Error("Fixing existing ID found in FreeIDs: " + std::to_string(number) + " for entity " +
                               (definition ? definition->Name() : std::string("null")),
                           this);
        // With 12 and 15 free and a saved entity numbered 15, only 12 stays free, so GetNextID
        // cannot give 15 out again. Erasing one entry is enough, because the lists of these older
        // saves were read without repeats.
        freeIDs.erase(it);
    }
}

// A damaged "max" would hand out a number in use, and the later record would merge into the earlier entity. The
// numbers in use are the saved ones and those the load gave out itself (a record without its number takes one
// from the free list, which may lie above "max"), so the next save's "max" reads back unchanged.
void EntitiesController::RaiseMaxIdAboveSaved(const JsonArray& list) {
    uint16_t largest = 0;
    bool found = false;
    const auto take = [&](uint16_t id) {
        // Placements are numbered by their own counter and 0 means no number, so neither may push
        // maxId up.
        if (EntityID::GetDefault(id) || id == 0) return;
        largest = std::max(largest, EntityID::GetID(id));
        found = true;
    };
    for (const AnyValue& element : list) {
        JsonObjectPtr saved = element.RefAs<JsonObject>();
        if (saved) take(JSONHelper::Get<uint16_t>(saved, "eId", 0));
    }
    for (const engine::Ref<EntityBase>& entity : entities) {
        if (EntityBase* live = entity.Get()) take(live->ID());
    }
    // maxId is the next number to give, so it must lie above the largest in use: with 40 in use,
    // 41 stays as it is and 40 is raised to 41. It is never lowered here.
    if (!found || largest < maxId) return;
    engine::Log::Warning("The saved next entity number " + std::to_string(maxId) + " is in use; raised to " +
                             std::to_string(largest + 1),
                         this);
    maxId = static_cast<uint16_t>(largest + 1);
}
