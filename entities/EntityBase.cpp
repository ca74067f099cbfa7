/*
 * Builds an entity from a definition or saved JSON, keeps its component data, and lets a view be
 * put up and taken down around it while the entity lives on. Creation fills the data before
 * registering the entity, then overwrites authored fields and runs Init. A view is built in two
 * stages: the scene object is made and parented, then the data, view parts and entity are told of
 * it. State changes pass through a single routine, which view building and loading also call.
 * Saving writes mostly what differs from the level placement, and loading puts those members back.
 */
#include "entities/EntityBase.h"

#include <exception>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityID.h"
#include "entities/components/ComponentCastError.h"
#include "entities/components/DBComponentManager.h"
#include "entities/components/iComponent.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonDataValue.h"
#include "player/Player.h"
#include "world/EntityView.h"
#include "world/IEntityView.h"

REGISTER_CLASS(EntityBase, engine::DataObject)

namespace {

// Positions this close to the placement count as the placement's.
constexpr double kSamePlace = 1e-10;

// Widens to double before subtracting. The result is squared, so comparing it with 1e-10 means a
// distance of 1e-5: an offset of 0.001 on one axis gives 1e-6 and counts as moved.
double SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The kinds of the database that owns the definition; the game's entity database for one that has none.
std::shared_ptr<const DBComponentManager::KindList> KindsOf(const EntityData& definition) {
    EntityDatabase* database = definition.Owner();
    if (!database) database = EntityDatabase::instance();
    // With no database at all there is no kind list, and Create then makes an entity without
    // component data.
    if (!database) return nullptr;
    return database->Components()->GetComponents();
}

}  // namespace

EntityBase::EntityBase() = default;
EntityBase::~EntityBase() = default;

// ---- creation ----

EntityBase* EntityBase::Create(EntityData* definition, engine::Vector3 position, std::optional<uint16_t> id,
                               EntitiesController* registry) {
    if (!definition) return nullptr;
    const engine::ClassInfo* type = definition->GetBehaviour();
    std::unique_ptr<engine::DataObject> made = type ? type->Create<engine::DataObject>() : nullptr;
    // A definition without a class and a class that is not an entity both end as null here. In the
    // second case the object made is freed when the function returns.
    auto* entity = dynamic_cast<EntityBase*>(made.get());
    if (!entity) {
        engine::Log::Error("The entity class of " + definition->Name() + " cannot be made");
        return nullptr;
    }
    // Ownership leaves the unique_ptr here, so the raw pointer is what the rest of the function
    // works with, and later exits must not free it.
    engine::DataObject::Adopt(std::move(made));
    entity->SetName(definition->Name());
    entity->_mEntityData = definition;
    entity->_ID = id.value_or(0);

    if (!registry) {
        ::Player* active = ::Player::Active();
        registry = active ? active->Entities.Get() : nullptr;
    }
    // Only the root's rotation and scale: the root's translation is the views' business.
    entity->viewObjectPosition =
        registry && registry->Transform ? registry->Transform->InverseTransformVector(position) : position;

    // Runs before registration, so the data objects exist by the time AddEntity, the authored
    // fields and Init run. The order of the kinds becomes the order of componentData, which every
    // later loop and lookup follows.
    if (auto kinds = KindsOf(*definition)) {
        for (iComponent* kind : *kinds) {
            if (kind) entity->componentData.push_back(kind->MakeData(entity));
        }
    }

    entity->Controller = registry;
    if (registry) registry->AddEntity(entity);
    // Comes after AddEntity because the lookup goes by _ID, which the registry may only just have
    // given, and before Init so that Init sees the authored values.
    entity->OverwriteAuthoredFields();
    entity->Init();
    if (registry) registry->RegisterStart(entity);
    Extensions::Execute(OnEntityCreate, entity);
    return entity;
}

// A placement's own text replaces the definition's JSON completely; the two are not merged. The
// definition's text is used only when the placement has none or an empty one.
void EntityBase::OverwriteAuthoredFields() {
    std::optional<std::string> placed = EntitiesController::GetSerializedJSON(_ID);
    if (placed && !placed->empty()) {
        JsonDataValue::Overwrite(*this, std::string_view(*placed), name());
        return;
    }
    EntityData* definition = EntityDataActual();
    if (definition && !definition->JSON.empty())
        JsonDataValue::Overwrite(*this, std::string_view(definition->JSON), name());
}

EntityBase* EntityBase::Create(const JsonObjectPtr& json, EntitiesController* registry) {
    if (!json) return nullptr;
    const auto id = JSONHelper::Get<uint16_t>(json, "eId", 0);
    EntityBase* entity = registry ? registry->GetEntityByID(id) : nullptr;
    // The existing entity supplies whatever the JSON leaves out, and the height never comes from
    // the JSON. An entity at (2, 1, 3) given only "x": 5 moves to (5, 1, 3).
    const engine::Vector3 base = entity ? entity->ViewObjectPosition() : engine::Vector3();
    const engine::Vector3 position(JSONHelper::Get<float>(json, "x", base.x), base.y,
                                   JSONHelper::Get<float>(json, "z", base.z));
    if (!entity) {
        EntityDatabase* database = EntityDatabase::instance();
        EntityData* definition = database ? (*database)[JSONHelper::Get<int32_t>(json, "sId", -1)] : nullptr;
        if (!definition) return nullptr;
        // The saved id is passed on, so the entity keeps its number. By the time this returns, the
        // definition's authored fields are set, and the saved values read below are applied over
        // them.
        entity = Create(definition, position, id, registry);
        if (!entity) return nullptr;
    } else {
        entity->ViewObjectPosition(position);
    }
    entity->JSONData = json;
    entity->Deserialize(json);
    return entity;
}

// ---- ids and definitions ----

uint16_t EntityBase::IDLocal() const {
    return EntityID::GetID(ID());
}

bool EntityBase::IsDefault() const {
    return EntityID::GetDefault(ID());
}

EntityData* EntityBase::GetEntityData() const {
    if (EntityData* shown = entityDataOverride.Get()) return shown;
    return _mEntityData.Get();
}

void EntityBase::SetEntityData(EntityData* shown) {
    EntityData* actual = _mEntityData.Get();
    // The actual definition is stored as no override, so asking for it by pointer and passing null
    // have the same effect, and the check below sees both as no change when nothing was
    // overridden.
    EntityData* override = (shown == nullptr || shown == actual) ? nullptr : shown;
    if (override == entityDataOverride.Get()) return;
    EntityData* previous = GetEntityData();
    // Raised while the old override is still in place: a handler that calls GetEntityData gets the
    // previous definition and must take the new one from its argument.
    Extensions::Execute(OnEntityDataChanged, this, previous, override ? override : actual);
    entityDataOverride = override;
}

EntityData* EntityBase::EntityDataActual() const {
    return _mEntityData.Get();
}

std::string EntityBase::name() const {
    EntityData* shown = GetEntityData();
    return shown ? shown->Name() : std::string();
}

std::string EntityBase::ToString() const {
    return name() + " - " + std::to_string(ID());
}

::Player* EntityBase::Player() const {
    EntitiesController* registry = Controller.Get();
    return registry ? registry->Player.Get() : nullptr;
}

void EntityBase::Parent(EntityBase* value) {
    parent = value;
    ViewObjectUpdateParent();
}

// Matches derived classes too, so asking for a base class gives the first fitting object in kind
// order. Data whose class the registry does not know is passed over.
iComponentData* EntityBase::GetData(const engine::ClassInfo& type) const {
    const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
    for (const auto& data : componentData) {
        if (!data) continue;
        const engine::ClassInfo* info = registry.ClassOfObject(*data);
        if (info && info->DerivesFrom(type)) return data.get();
    }
    return nullptr;
}

// ---- the view ----

engine::Object* EntityBase::ViewGameObject() const {
    EntityView* view = ViewObject.Get();
    return view ? &view->Owner() : nullptr;
}

engine::Transform* EntityBase::ViewObjectTransform() const {
    engine::Object* view = ViewGameObject();
    return view ? &view->GetTransform() : nullptr;
}

engine::Object* EntityBase::BubbleNode() const {
    EntityView* view = ViewObject.Get();
    return view ? view->BubbleNode() : nullptr;
}

engine::Vector3 EntityBase::ViewObjectPosition() const {
    engine::Transform* transform = ViewObjectTransform();
    return transform ? transform->LocalPosition() : viewObjectPosition;
}

void EntityBase::ViewObjectPosition(engine::Vector3 position) {
    // The kept position is updated even when a view exists, because the next view is placed from
    // it.
    viewObjectPosition = position;
    if (engine::Transform* transform = ViewObjectTransform()) transform->SetLocalPosition(position);
}

engine::Vector3 EntityBase::ViewObjectWorldPosition() const {
    engine::Transform* transform = ViewObjectTransform();
    // Without a view the kept position is returned as it is, in the local frame, with no
    // conversion to world axes.
    return transform ? transform->Position() : viewObjectPosition;
}

void EntityBase::ViewObjectWorldPosition(engine::Vector3 position) {
    engine::Transform* transform = ViewObjectTransform();
    if (!transform) return;
    transform->SetPosition(position);
    // Read back from the transform, which has done the conversion from world to local under the
    // current parent.
    viewObjectPosition = transform->LocalPosition();
}

EntityView* EntityBase::ViewObjectCreate() {
    return ViewObjectCreate(GetEntityData());
}

EntityView* EntityBase::ViewObjectCreate(engine::Vector3 position) {
    // Stored first, since ViewObjectCreateBase places the new object at the kept position. If a
    // view already exists, it is moved and returned.
    ViewObjectPosition(position);
    return ViewObjectCreate();
}

EntityView* EntityBase::ViewObjectCreate(EntityData* definition) {
    // An existing view is returned unchanged, even if it was built for another definition, and
    // nobody is notified a second time.
    if (EntityView* view = ViewObject.Get()) return view;
    return ViewObjectCreate(definition, ViewObjectCreateBase(definition));
}

// With no handlers registered the view is allowed. After a refusal the remaining handlers are not
// asked.
bool EntityBase::ConfirmVisibility() {
    for (const Callback<bool(EntityBase*)>* veto : {&OnVisibilityConfirm, &OnThisVisibilityConfirm}) {
        if (auto handlers = veto->Snapshot()) {
            for (const auto& handler : *handlers) {
                if (!handler.function(this)) return false;
            }
        }
    }
    return true;
}

EntityView* EntityBase::ViewObjectCreateBase(EntityData* definition) {
    if (EntityView* view = ViewObject.Get()) return view;
    if (!ConfirmVisibility()) return nullptr;
    if (!definition) {
        engine::Log::Error("EntityData is null! Cannot create object", this);
        return nullptr;
    }
    IsInitializing = true;
    engine::Object* object = ViewObjectInstantiate(definition);
    if (!object) {
        IsInitializing = false;
        return nullptr;
    }
    object->SetName(definition->Name());
    EntityView* view = object->GetComponent<EntityView>();
    // The template may carry its own EntityView; one is added only when it does not.
    if (!view) view = object->AddComponent<EntityView>();
    object->GetTransform().SetLocalPosition(viewObjectPosition);
    view->Entity = this;
    // Both links must be set before the calls below: ViewObjectUpdateParent finds the scene object
    // through ViewObject, and activation should find the view already tied to its entity.
    ViewObject = view;
    object->SetActive(true);
    ViewObjectUpdateParent();
    IsInitializing = false;
    return view;
}

EntityView* EntityBase::ViewObjectCreate(EntityData* definition, EntityView* view) {
    if (!view) {
        IsInitializing = false;
        return nullptr;
    }
    IsInitializing = true;
    for (const auto& data : componentData) {
        if (data) data->OnViewEnable(view);
    }
    for (IEntityView* part : view->ViewInterfaces()) {
        if (part) part->Init(this, definition);
    }
    OnViewEnable();
    // Replays the current state on the new view. A state set or loaded while there was no view
    // reaches the data and hooks again here, although its value does not change.
    StateChange(m_currentEntityState);
    // The callbacks above may have taken the view down again. In that case no visibility is
    // announced and the caller gets null.
    if (!ViewObject) {
        IsInitializing = false;
        return nullptr;
    }
    Extensions::Execute(OnThisEntityVisibility, view, true);
    Extensions::Execute(OnEntityVisibility, view, true);
    IsInitializing = false;
    return view;
}

// Hangs the view under its carrier's child node, or under the registry's root when there is no
// carrier, the carrier's view is refused, or it has no such node. Without a registry the object
// gets a null parent.
void EntityBase::ViewObjectUpdateParent() {
    engine::Object* object = ViewGameObject();
    if (!object) return;
    engine::Object* under = nullptr;
    if (EntityBase* carrier = parent.Get()) {
        if (EntityView* carrierView = carrier->ViewObject.Get()) {
            under = carrierView->ChildNode();
        } else if (EntityView* built = carrier->ViewObjectCreateBase(carrier->GetEntityData())) {
            // The child is attached between the carrier's two build stages, so it is in place when
            // the carrier's data is told of the view. Chains resolve by recursion: if C rides on B
            // and B on A, building C makes B's object, which first makes A's, hangs B there and
            // completes A; then C is hung and B completed.
            object->SetParent(built->ChildNode(), false);
            carrier->ViewObjectCreate(carrier->GetEntityData(), built);
            return;
        }
    }
    if (!under) {
        EntitiesController* registry = Controller.Get();
        under = registry ? &registry->Owner() : nullptr;
    }
    object->SetParent(under, false);
}

void EntityBase::ViewObjectDestroy() {
    EntityView* view = ViewObject.Get();
    if (!view) return;
    for (IEntityView* part : view->ViewInterfaces()) {
        if (part) part->Deinit();
    }
    // The local position: the frame the view is placed in, so a child view under its carrier's node is put back
    // where it stood.
    viewObjectPosition = view->Owner().GetTransform().LocalPosition();
    Extensions::Execute(OnThisEntityVisibility, view, false);
    Extensions::Execute(OnEntityVisibility, view, false);
    // A throwing handler skips the remaining disable calls, but is logged here so that the scene
    // object is still taken down below.
    try {
        for (const auto& data : componentData) {
            if (data) data->OnViewDisable();
        }
        OnViewDisable();
    } catch (...) {
        engine::Log::Error(Extensions::CurrentExceptionText(), this);
    }
    // Checked again because the handlers may have cleared the view already. The link is dropped
    // only after ViewObjectDestructor, which needs it to find the scene object.
    if (ViewObject) {
        ViewObjectDestructor();
        ViewObject = nullptr;
    }
}

engine::Object* EntityBase::ViewObjectInstantiate(EntityData* definition) {
    engine::Object* templ = definition ? definition->prefab.Get() : nullptr;
    // A definition without a template gives null, which ViewObjectCreateBase treats as no view,
    // without logging.
    return templ ? engine::Object::Instantiate(*templ) : nullptr;
}

void EntityBase::ViewObjectDestructor() {
    engine::Object* object = ViewGameObject();
    // Skips an object whose destruction is already under way, so it is not destroyed twice.
    if (object && !object->IsDestroying()) engine::DestroyNow(object);
}

// ---- state ----

void EntityBase::StateChange(EntityState requested) {
    const EntityState state = OnStateChanged(requested);
    for (const auto& data : componentData) {
        if (data) data->OnStateChanged(static_cast<uint8_t>(state));
    }
    // Read after the data were told, so if one of them changed the state from within its handler,
    // that newer state counts as the previous one.
    const EntityState previous = m_currentEntityState;
    m_currentEntityState = state;
    OnAfterStateChanged(previous, state);
    Extensions::Execute(OnStateChangedEvent, this, state);
}

void EntityBase::StateChange(iComponentData* /*sender*/, EntityState requested) {
    StateChange(requested);
}

void EntityBase::EditorDeserialize(const std::string& text) {
    JsonDataValue::Overwrite(*this, std::string_view(text), name());
}

// ---- destruction ----

void EntityBase::Destroy(bool isClearing, bool removeView) {
    if (destroyed_) {
        engine::Log::Error("Trying to destroy already destroyed object", this);
        return;
    }
    // Set before any callback runs, so a handler that calls Destroy again is stopped by the check
    // above.
    destroyed_ = true;
    if (EntitiesController* registry = Controller.Get()) registry->RemoveEntity(this, isClearing);
    Extensions::Execute(OnThisEntityDestroy, isClearing);
    Extensions::Execute(OnEntityDestroy, this, isClearing);
    if (removeView) {
        // Runs before the data are destroyed, since it still calls OnViewDisable on them.
        ViewObjectDestroy();
    } else if (EntityView* view = ViewObject.Get()) {
        // The scene object is left standing here: only the data are told, and the view loses its
        // link to the entity. The visibility events and the entity's own OnViewDisable are not
        // raised.
        for (const auto& data : componentData) {
            if (data) data->OnViewDisable();
        }
        view->Entity = nullptr;
    }
    for (const auto& data : componentData) {
        if (data) data->Destroy();
    }
    // Must come last, after all handlers and data have finished with the entity.
    engine::Retire(this);
}

// ---- saving ----

JsonObjectPtr EntityBase::Serialize() {
    std::string text;
    {
        MiniJson::Writer out(text);
        out.BeginObject();
        // Leaves before JSONData is assigned, so an entity that is not saved keeps the tree it
        // had.
        if (!Write(out)) return nullptr;
        out.EndObject();
    }
    JsonObjectPtr json = JsonObject::FromJson(text);
    JSONData = json;
    return json;
}

bool EntityBase::Write(MiniJson::Writer& out) {
    out.Member("eId", ID());
    const std::optional<engine::Vector3> placed = EntitiesController::GetDefaultPosition(ID());
    // A placement is made again from the placements at the next load; an entity under a placement's number that
    // no placement holds (a damaged or foreign record read it so) keeps its definition, or that load would drop it.
    if (!IsDefault() || !placed) {
        EntityData* actual = EntityDataActual();
        out.Member("sId", actual ? actual->id : -1);
    }
    const engine::Vector3 position = ViewObjectPosition();
    // Height counts in the comparison though only x and z are written. With a placement at (10, 0,
    // 4), an entity still there writes neither, while one at (10.001, 0, 4) writes both; Create
    // fills missing coordinates from the placed entity.
    if (!placed || SquaredDistance(position, *placed) >= kSamePlace) {
        out.Member("x", position.x);
        out.Member("z", position.z);
    }
    // NONE is left out; Deserialize reads a missing "st" as 0.
    if (m_currentEntityState != EntityState::NONE) out.Member("st", static_cast<uint8_t>(m_currentEntityState));
    // "cm" only when some kind's data has something to save.
    const MiniJson::Writer::Mark beforeSaved = out.Here();
    out.Key("cm");
    out.BeginObject();
    bool anySaved = false;
    for (const auto& data : componentData) {
        if (!data) continue;
        const MiniJson::Writer::Mark beforeKind = out.Here();
        out.Key(data->NameShort());
        // Data with nothing to save returns false, and its key is taken back. If only the second
        // of three kinds saves, "cm" holds that one member; if none does, "cm" disappears too.
        if (data->Write(out))
            anySaved = true;
        else
            out.Back(beforeKind);
    }
    if (anySaved)
        out.EndObject();
    else
        out.Back(beforeSaved);
    return true;
}

void EntityBase::Deserialize(const JsonObjectPtr& data) {
    const AnyValue* member = data ? data->Find("cm") : nullptr;
    if (JsonObjectPtr saved = member ? member->RefAs<JsonObject>() : nullptr) {
        for (const auto& [kind, value] : *saved) {
            JsonObjectPtr part = value.RefAs<JsonObject>();
            // A none value is allowed and reaches the component as a null object; any other value
            // that is not an object stops the load before the state is restored.
            if (!part && !value.IsNone())
                throw ComponentCastError("The saved data of " + kind + " in " + name() + " is not an object");
            for (const auto& component : componentData) {
                // Kinds are matched by the short name Write used as key. A saved kind with no
                // matching data here is skipped silently.
                if (component && component->NameShort() == kind) {
                    component->Deserialize(part);
                    break;
                }
            }
        }
    }
    // Comes last so that the state hooks run on restored data. It takes the full StateChange
    // route, so an entity class may still replace the saved state.
    StateChange(static_cast<EntityState>(JSONHelper::Get<uint8_t>(data, "st", 0)));
}
