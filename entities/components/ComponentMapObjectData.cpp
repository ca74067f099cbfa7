/*
 * Keeps an entity's footprint, flip, drag and tap state and passes it on to the view's MapObject
 * while there is one. OnInit copies the settings, OnViewEnable links the two objects through
 * mapObject and object->data and replays the stored state, and OnViewDisable cuts both links. The
 * setters for flip and drag write the field first, so a change made without a view isn't lost.
 * Taps and swipes come back through OnObjectSelect and OnObjectSwipe, which share RunStages.
 */
#include "entities/components/ComponentMapObjectData.h"

#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/components/ComponentMapObject.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/JSONHelper.h"
#include "player/Player.h"

REGISTER_ROOT_CLASS(ComponentMapObjectData)

namespace {
engine::Vector3 Turned(engine::Vector3 v, bool flipped) {
    return flipped ? engine::Vector3{v.z, v.y, v.x} : v;
}
}  // namespace

// The view's own map object: one under the child node belongs to a child entity.
MapObject* ComponentMapObjectData::ViewMapObject() const {
    EntityView* view = GetView();
    // Looked up on the first call and kept from then on, so MapObject has to be registered before
    // that.
    static const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOf(typeid(MapObject));
    if (!view || !type) return nullptr;
    return dynamic_cast<MapObject*>(GetComponentInChildren(*type, &view->Owner(), view->ChildNode()));
}

// Out of line, so the kind is complete wherever the data is made or deleted.
ComponentMapObjectData::ComponentMapObjectData() = default;
ComponentMapObjectData::~ComponentMapObjectData() {
    // The map object holds a plain pointer back here, which would dangle once this data is gone.
    // It is cleared only while it still points here, so a link to other data stays intact.
    if (MapObject* object = mapObject.Get(); object && object->data == this) object->data = nullptr;
}

void ComponentMapObjectData::OnInit() {
    IsClickable = true;
    if (const ComponentMapObjectSettings* s = Settings()) {
        ObjectType = s->ObjectType;
        AreaMethod = s->AreaMethod;
        UseSafety = s->UseSafety;
        Storeable = s->Storeable;
        Sellable = s->Sellable;
        FocusOnTap = s->FocusOnTap;
        isDraggable = s->Draggable;
    }
    EntityBase* owner = Entity();
    // A default entity starts with the flip of its level placement. Setting both fields alike
    // makes Serialize see no change until someone flips it.
    if (owner && owner->IsDefault()) {
        isFlippedDefault = EntitiesController::GetOriginalFlipped(owner->ID());
        isFlipped = isFlippedDefault;
    }
}

void ComponentMapObjectData::OnViewEnable(EntityView* view) {
    ComponentDataBase::OnViewEnable(view);
    MapObject* object = ViewMapObject();
    mapObject = object;
    if (!object) return;
    object->data = this;
    object->NodeIsAvailable = isNodeAvailable;
    object->Init();
    // These replay what was set while no view existed, when the setters could change only the
    // fields.
    IsDraggableUpdate();
    IsClickableUpdate();
    IsFlippedUpdate();
}

void ComponentMapObjectData::OnViewDisable() {
    if (MapObject* object = mapObject.Get(); object && object->data == this) object->data = nullptr;
    mapObject = nullptr;
    ComponentDataBase::OnViewDisable();
}

engine::Vector3 ComponentMapObjectData::MapSize() const {
    const ComponentMapObjectSettings* s = Settings();
    // A custom size replaces the settings' size as a whole, and without either the footprint is
    // zero.
    engine::Vector3 size = CustomMapSize ? *CustomMapSize : (s ? s->Size : engine::Vector3{});
    return Turned(size, isFlipped);
}

// Expects the unflipped size, while the getter returns the turned one. With isFlipped on, storing
// 2, 1, 3 reads back as 3, 1, 2, so passing the getter's result back in would swap the sides.
void ComponentMapObjectData::MapSize(engine::Vector3 size) {
    const ComponentMapObjectSettings* s = Settings();
    if (s && size == s->Size) {
        CustomMapSize.reset();
    } else {
        CustomMapSize = size;
    }
}

void ComponentMapObjectData::IsClickableSet(const void* blocker, bool clickable, uint8_t priority) {
    if (!clickableMap) clickableMap = std::make_unique<Blockers>();
    clickableMap->Set(blocker, ClickableInfo{clickable, priority});
    IsClickableUpdate();
}

void ComponentMapObjectData::IsClickableReset(const void* blocker) {
    if (!clickableMap) return;
    clickableMap->Remove(blocker);
    if (clickableMap->Empty()) clickableMap.reset();
    IsClickableUpdate();
}

// Recomputes the answer from scratch, so the object is clickable again once the last blocker is
// gone.
void ComponentMapObjectData::IsClickableUpdate() {
    IsClickable = true;
    if (clickableMap) {
        uint8_t best = 0;
        for (const auto& [blocker, info] : *clickableMap) {
            // Only a lower priority is skipped, so among equals the later entry wins. With (false,
            // 1), (true, 0), (true, 1) in that order, the first sets false, the second is skipped
            // and the third makes it true.
            if (info.Priority < best) continue;
            IsClickable = info.IsClickable;
            best = info.Priority;
        }
    }
    if (MapObject* object = mapObject.Get()) object->IsClickable(IsClickable);
}

void ComponentMapObjectData::IsFlipped(bool flipped) {
    isFlipped = flipped;
    if (MapObject* object = mapObject.Get()) object->IsFlipped(flipped);
}

void ComponentMapObjectData::SetFlipped(bool flipped, bool applyToMap) {
    isFlipped = flipped;
    if (MapObject* object = mapObject.Get()) object->SetFlipped(flipped, applyToMap);
}

void ComponentMapObjectData::IsFlippedUpdate() {
    IsFlipped(isFlipped);
}

void ComponentMapObjectData::IsDraggable(bool draggable) {
    isDraggable = draggable;
    if (MapObject* object = mapObject.Get()) object->Draggable = draggable;
}

void ComponentMapObjectData::IsDraggableUpdate() {
    IsDraggable(isDraggable);
}

void ComponentMapObjectData::IsNodeAvailable(MapObject::NodeTest test) {
    isNodeAvailable = std::move(test);
    // Searches the view instead of using mapObject, which stays empty until OnViewEnable fills it.
    if (MapObject* object = ViewMapObject()) object->NodeIsAvailable = isNodeAvailable;
}

bool ComponentMapObjectData::GotEntrance() const {
    const ComponentMapObjectSettings* s = Settings();
    return s && s->SpecifyEntrance;
}

engine::Vector3 ComponentMapObjectData::EntrancePosition(engine::Vector3 position, engine::Vector3 offset,
                                                         bool flipped) {
    // The offset is turned like the footprint: position 10, 0, 10 with offset 1, 0, 3 gives 11, 0,
    // 13, or 13, 0, 11 when flipped.
    return position + Turned(offset, flipped);
}

// Doesn't ask GotEntrance, so callers who need a specified entrance must check it first. Without
// settings the result is the entity's own position.
engine::Vector3 ComponentMapObjectData::EntrancePosition() const {
    const ComponentMapObjectSettings* s = Settings();
    EntityBase* owner = Entity();
    engine::Vector3 position = owner ? owner->ViewObjectPosition() : engine::Vector3{};
    return EntrancePosition(position, s ? s->EntrancePosition : engine::Vector3{}, isFlipped);
}

engine::Vector3 ComponentMapObjectData::PreEntrancePosition() const {
    const ComponentMapObjectSettings* s = Settings();
    EntityBase* owner = Entity();
    engine::Vector3 position = owner ? owner->ViewObjectPosition() : engine::Vector3{};
    return EntrancePosition(position, s ? s->PreEntrancePosition : engine::Vector3{}, isFlipped);
}

void ComponentMapObjectData::OnObjectSelect() {
    // No veto means the map is in no mode that selects anything.
    if (!ExtensionsCallbacks::Execute(MapObject::onMapObjectSelect, mapObject.Get())) return;
    RunStages(OnSelectFirst, OnSelectSecond);
}

// Unlike a tap, a swipe isn't put to onMapObjectSelect first.
void ComponentMapObjectData::OnObjectSwipe() {
    RunStages(OnSwipedFirst, OnSwipedSecond);
}

void ComponentMapObjectData::RunStages(const Callback<bool(bool)>& first, const Callback<void(bool)>& second) {
    EntityBase* owner = Entity();
    ::Player* player = owner ? owner->Player() : nullptr;
    // An entity without an owner or player counts as not current, so its handlers run only with
    // AllowOtherPlayerClicks.
    const bool isCurrent = player && player->IsCurrent();
    if (!isCurrent && !AllowOtherPlayerClicks) return;
    // A true from the first stage ends it here, without the second stage or the pump. The pump
    // plays only after second-stage handlers have been called.
    if (ExtensionsCallbacks::Execute(first, isCurrent)) return;
    if (second.IsAbsent()) return;
    ExtensionsCallbacks::Execute(second, isCurrent);
    Pump();
}

void ComponentMapObjectData::Pump() {
    if (MapObject* object = mapObject.Get()) object->Pump();
}

void ComponentMapObjectData::StartSquash(engine::Object* target) {
    if (MapObject* object = mapObject.Get()) object->StartSquash(target);
}

void ComponentMapObjectData::StopSquash(engine::Object* target) {
    if (MapObject* object = mapObject.Get()) object->StopSquash(target);
}

// Returns null when nothing differs from the defaults. "f" holds the flip itself, not the fact of
// a change: a placement flipped by default and then turned back saves false.
JsonObjectPtr ComponentMapObjectData::Serialize() {
    const bool flipChanged = isFlipped != isFlippedDefault;
    if (!CustomMapSize && !flipChanged) return nullptr;
    auto json = std::make_shared<JsonObject>();
    if (CustomMapSize) {
        json->Set("x", CustomMapSize->x);
        json->Set("y", CustomMapSize->y);
        json->Set("z", CustomMapSize->z);
    }
    if (flipChanged) json->Set("f", isFlipped);
    return json;
}

// Null data leaves everything as it is.
void ComponentMapObjectData::Deserialize(const JsonObjectPtr& data) {
    if (!data) return;
    if (data->ContainsKey("x")) {
        CustomMapSize =
            engine::Vector3{JSONHelper::Get<float>(data, "x", 0.0f), JSONHelper::Get<float>(data, "y", 0.0f),
                            JSONHelper::Get<float>(data, "z", 0.0f)};
    }
    // A missing "f" means the default flip, so that is set before reading. OnInit must already
    // have run, since it supplies isFlippedDefault and would overwrite a flip loaded earlier.
    isFlipped = isFlippedDefault;
    JSONHelper::Get(data, "f", isFlipped);
    if (MapObject* object = mapObject.Get()) object->IsFlipped(isFlipped);
}
