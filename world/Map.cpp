/*
 * Runs the town's control mode and its single selection by swapping the handlers that map objects
 * and the camera call. NormalMode, TutorialMode and DragMode each drop the former drag first and
 * then install their own hooks; a long press in Normal mode leads into Drag mode, and confirming
 * or cancelling leads back through EndDrag. The selection sits in currentMapObject, and a
 * draggable one has a subscription to camera clicks beside it until it is deselected. Window
 * events and player loads act on the same state from outside, through subscriptions made in Awake
 * and ended in OnDestroy.
 */
#include "world/Map.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"
#include "world/map/MapSimple.h"

REGISTER_CLASS(Map, engine::Behaviour)

namespace {

constexpr const char* kLongPressGroup = "longpress";
constexpr const char* kBonusGroup = "bonus";
// The press charges the bubble only after its first fifth, and fills it over the rest.
constexpr float kLongPressShown = 0.2f;
// This is 1 / (1 - 0.2), so both constants must change together: at progress 0.6 the bubble shows
// (0.6 - 0.2) * 1.25 = 0.5.
constexpr float kLongPressFill = 1.25f;

// The bubbles of an object without a view of its own hang over the object itself.
engine::Object* BubbleNodeOf(MapObject& object) {
    engine::Object* node = object.BubbleNode();
    return node ? node : &object.Owner();
}

// A size of 2.3 rounds up to 3 cells, so position 4.7 becomes 4.5, the middle of its cell. With
// size 2, 4.7 becomes 5, and 4.5 becomes 4 under the default rounding mode that std::nearbyint
// follows.
float SnapAxis(float position, float size) {
    const auto cells = static_cast<int64_t>(std::ceil(size));
    if (cells % 2 != 0) return std::floor(position) + 0.5f;
    return std::nearbyint(position);
}

}  // namespace

// One long press on a building: the object pressed and the progress bubble, once made.
struct Map::LongPress {
    engine::Ref<MapObject> object;
    engine::Ref<ProgressBubble> bubble;
    // Tested instead of the reference, so a bubble that disappears in mid-press is not made a
    // second time.
    bool made = false;
};

void Map::Describe(engine::ClassBuilder<Map>& c) {
    c.Field("MapBorders", &Map::MapBorders);
}

Map::~Map() = default;

// ---- life ----

void Map::Awake() {
    instance_ = this;
    // The handlers hold a bare this, so their tokens are kept for OnDestroy; a handler left
    // subscribed would be called on a destroyed map.
    closedToken_ = GUIManager::OnWindowClosed().Subscribe([this](WindowBase* w) { TimeoutDeselect(w); });
    openedToken_ = GUIManager::OnWindowOpened().Subscribe([this](WindowBase* w) { CancelDeselect(w); });
    beforeLoadToken_ = Player::OnBeforeLoad.Subscribe([this](Player* p, bool first) { Reset(p, first); });
}

void Map::Start() {
    StartRoutine(StartUp());
}

void Map::OnDestroy() {
    GUIManager::OnWindowClosed().Unsubscribe(closedToken_);
    GUIManager::OnWindowOpened().Unsubscribe(openedToken_);
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    GameCamera::OnClick.Unsubscribe(clickToken_);
    MapObject::onMapObjectSelect.Unsubscribe(selectToken_);
    MapObject::onMapObjectLongPress.Unsubscribe(longPressToken_);
    // A later map may have put itself here in its own Awake, and that reference must stay.
    if (instance_.Get() == this) instance_ = nullptr;
}

// The pick grid builds itself on its first frame, and the ground meshes take the rectangle a frame before the
// map lets taps through.
engine::Routine Map::StartUp() {
    co_await engine::Wait::NextFrame();
    InitNav();
    co_await engine::Wait::NextFrame();
    NormalMode();
    ApplyTownUnitsToGrid(nullptr);
}

void Map::Reset(Player* player, bool firstLoad) {
    // The first load of the player who is already current leaves the selection alone; other loads
    // drop it.
    if (player && player == Player::Current() && firstLoad) return;
    DeselectCurrentMapObject(nullptr, false);
}

void Map::InitNav() {
    MapSimple* grid = MapSimple::Instance();
    if (grid) {
        const IntPair size = grid->Size();
        sceneBounds =
            engine::Bounds(grid->Center(), {static_cast<float>(size.Left), 1.0f, static_cast<float>(size.Right)});
    }
    engine::BoxCollider* border = MapBorders.Get();
    if (border) {
        // The border's object stands at its middle from now on, so its position is the rectangle's centre.
        engine::Transform& transform = border->GetTransform();
        // The centre must be turned into a world point before it is set to zero, or the offset
        // would be lost. Running this again moves nothing, since a zero centre maps to the
        // object's own position.
        transform.SetPosition(transform.TransformPoint(border->Center()));
        border->SetCenter({});
        const engine::Vector3 size = border->Size();
        ExtensionsCallbacks::Execute(onGridUpdate, transform.Position(), size.x, size.z, transform.EulerAngles().y);
    } else {
        ExtensionsCallbacks::Execute(onGridUpdate, sceneBounds.center, sceneBounds.size.x, sceneBounds.size.z, 0.0f);
    }
    ExtensionsCallbacks::Execute(onBorderApplied, border);
}

void Map::ApplyTownUnitsToGrid(MapObject* /*skip*/) {
    // The list changes as objects register; walk a copy.
    const std::vector<MapObject*> objects = MapObject::Objects();
    for (MapObject* object : objects) {
        if (!object->data) continue;
        const MapObject::Type type = object->ObjectType();
        if (type == MapObject::Type::YardUnit || type == MapObject::Type::FreeWalker) continue;
        ApplyNavArea(object->BoundingBox(), object);
    }
}

// ---- modes ----

void Map::SetObjectHooks(std::function<bool(MapObject*)> onSelect, std::function<bool(MapObject*)> onLongPress) {
    // The hooks are static members shared by the map objects, so the former mode's pair has to go
    // first; otherwise its handlers would still answer beside the new ones.
    MapObject::onMapObjectSelect.Unsubscribe(selectToken_);
    MapObject::onMapObjectLongPress.Unsubscribe(longPressToken_);
    selectToken_ = MapObject::onMapObjectSelect.Subscribe(std::move(onSelect));
    longPressToken_ = MapObject::onMapObjectLongPress.Subscribe(std::move(onLongPress));
}

void Map::ClearCameraLongPress(bool start) {
    GameCamera* camera = GameCamera::Instance();
    if (!camera) return;
    // BuildingLongPressStart passes false, because the start hook must stay in place for the next
    // press.
    if (start) camera->onLongPressStart = nullptr;
    camera->onLongPressCharging = nullptr;
    camera->onLongPressBreak = nullptr;
}

void Map::NormalMode() {
    ForgetDrag();
    currentMode_ = MapControlMode::Normal;
    SetObjectHooks([](MapObject*) { return true; },
                   [this](MapObject* object) {
                       // The mode changes before the selection, so listeners to onObjectSelect
                       // already find Drag mode. Without actions this drag has no confirmation,
                       // and a tap on empty ground simply ends it. The lift comes from
                       // MapObject::OnLongPress, which calls Select after this hook.
                       DragMode(nullptr, nullptr);
                       SelectMapObject(object);
                       return true;
                   });
    if (GameCamera* camera = GameCamera::Instance()) {
        camera->onLongPressStart = [this](engine::Transform* target) { BuildingLongPressStart(target); };
        camera->onEmptySpaceClick = [] {};
    }
}

void Map::TutorialMode() {
    ForgetDrag();
    currentMode_ = MapControlMode::Tutorial;
    SetObjectHooks([](MapObject*) { return true; }, [](MapObject*) { return true; });
    ClearCameraLongPress(true);
    if (GameCamera* camera = GameCamera::Instance()) camera->onEmptySpaceClick = [] {};
}

void Map::DragMode(std::function<void()> onConfirm, std::function<void()> onCancel) {
    // Has to come before the two assignments: it clears both actions and would wipe the new ones
    // if it ran after them.
    ForgetDrag();
    dragConfirm_ = std::move(onConfirm);
    dragCancel_ = std::move(onCancel);
    currentMode_ = MapControlMode::Drag;
    SetObjectHooks(
        [this](MapObject* object) {
            SelectMapObject(object);
            return false;
        },
        [](MapObject*) { return false; });
    ClearCameraLongPress(true);
    if (GameCamera* camera = GameCamera::Instance()) camera->onEmptySpaceClick = [this] { OnEmptySpaceInDrag(); };
}

void Map::OnEmptySpaceInDrag() {
    if (dragCancel_) {
        DragCancelRequest();
        return;
    }
    NormalMode();
    DeselectCurrentMapObject(nullptr, false);
}

// ---- selection ----

MapObject* Map::CurrenltyDragged() const {
    return currentMode_ == MapControlMode::Drag ? currentMapObject.Get() : nullptr;
}

// Selecting the object that is already selected still deselects it first, so listeners get both
// events. A null object ends with nothing selected, though onObjectSelect is raised for it too.
void Map::SelectMapObject(MapObject* object) {
    if (currentMapObject.Get()) DeselectCurrentMapObject(nullptr, true);
    ExtensionsCallbacks::Execute(onObjectSelect, object);
    if (object && object->Draggable) {
        GameCamera::OnClick.Unsubscribe(clickToken_);
        clickToken_ = GameCamera::OnClick.Subscribe(
            [this](engine::Transform* target, bool enabled) { DeselectCurrentMapObjectAnonim(target, enabled); });
    }
    currentMapObject = object;
}

void Map::DeselectCurrentMapObject(engine::Transform* target, bool /*forced*/) {
    MapObject* selected = currentMapObject.Get();
    if (!selected) return;
    if (target && (&target->Owner() == &selected->Owner() || target->Owner().IsChildOf(selected->Owner()))) return;
    selected->Deselect();
    // Raised while currentMapObject still holds the object; the reference and the click
    // subscription are cleared after the listeners return.
    ExtensionsCallbacks::Execute(onObjectDeselect, selected);
    GameCamera::OnClick.Unsubscribe(clickToken_);
    clickToken_ = {};
    currentMapObject = nullptr;
}

void Map::DeselectCurrentMapObjectAnonim(engine::Transform* target, bool clicksEnabled) {
    if (!clicksEnabled) return;
    // A tap on empty ground while the confirmation stands is the cancel request's to decide; a refused one
    // leaves the drag as it was.
    if (!target && confirmObject_.Get()) return;
    DeselectCurrentMapObject(target, true);
}

// ---- dragging ----

void Map::StartDrag(MapObject* object, std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (object != currentMapObject.Get()) DeselectCurrentMapObject(nullptr, true);
    // Noted before the move below, which may leave onConfirm empty.
    const bool confirmed = static_cast<bool>(onConfirm);
    // DragMode takes down any former confirmation, so the new one is shown last; shown earlier, it
    // would be hidden by this call.
    DragMode(std::move(onConfirm), std::move(onCancel));
    SelectMapObject(object);
    if (!object) return;
    SnapToNavGrid(object);
    object->Select();
    if (confirmed) ShowConfirmation(object);
}

// During a drag this only snaps and lifts the object: the selection, the actions and the
// confirmation stay as they are. MapObject::SetFlipped relies on that when the object is turned in
// mid-drag.
void Map::SwitchDrag(MapObject* object) {
    if (currentMode_ != MapControlMode::Drag) {
        StartDrag(object, nullptr, nullptr);
        return;
    }
    if (!object) return;
    SnapToNavGrid(object);
    object->Select();
}

MapObject* Map::ConfirmedObject() const {
    return confirmObject_.Get();
}

void Map::ShowConfirmation(MapObject* object) {
    engine::Object* node = BubbleNodeOf(*object);
    confirmNode_ = node;
    confirmObject_ = object;
    // Looked up again at the tap, since the object may be gone by then. The flip state is read at
    // the tap too, so each tap asks for the opposite of what it finds.
    engine::Ref<MapObject> flipped = object;
    Bubbles::ShowConfirm(
        node, [this] { DragConfirmRequest(); }, [this] { DragCancelRequest(); },
        [flipped] {
            MapObject* live = flipped.Get();
            if (live && live->data) live->data->SetFlipped(!live->IsFlipped(), true);
        });
}

// The actions and the confirmation go together: a new drag or another mode drops both.
void Map::ForgetDrag() {
    dragConfirm_ = nullptr;
    dragCancel_ = nullptr;
    if (engine::Object* node = confirmNode_.Get()) Bubbles::HideConfirm(node);
    confirmNode_ = nullptr;
    confirmObject_ = nullptr;
}

void Map::DragConfirmRequest() {
    if (currentMode_ != MapControlMode::Drag || !dragConfirm_) return;
    // No extra confirmation exists, so either answer goes on to the end of the drag.
    bool showConfirm = true;
    ExtensionsCallbacks::Execute(BeforeDragEnd, showConfirm);
    // The action moves into EndDrag's parameter before the body runs, so it survives NormalMode,
    // which clears dragConfirm_ and dragCancel_ on the way.
    EndDrag(std::move(dragConfirm_));
}

void Map::DragCancelRequest() {
    if (currentMode_ != MapControlMode::Drag || !dragCancel_) return;
    bool allowed = true;
    ExtensionsCallbacks::Execute(BeforeDragCancel, allowed, false);
    if (!allowed) return;
    EndDrag(std::move(dragCancel_));
}

// The map is back in Normal mode with nothing selected before the action runs, so an action that opens a window
// (a payment) finds the map at rest.
void Map::EndDrag(std::function<void()> action) {
    NormalMode();
    DeselectCurrentMapObject(nullptr, false);
    if (action) action();
}

// ---- the building long press ----

void Map::BuildingLongPressStart(engine::Transform* target) {
    GameCamera* camera = GameCamera::Instance();
    if (!camera) return;
    MapObject* object = target ? target->Owner().GetComponent<MapObject>() : nullptr;
    if (!object || !object->Draggable) {
        // Hooks of an earlier press must not run for a target that cannot be dragged; they would
        // still hold the former object.
        ClearCameraLongPress(false);
        return;
    }
    // Shared by the two hooks below, so the break hook knows whether the charging one ever made a
    // bubble.
    auto press = std::make_shared<LongPress>();
    press->object = object;
    camera->onLongPressCharging = [press](engine::Transform*, float progress) {
        MapObject* live = press->object.Get();
        if (!live) return;
        if (progress >= 1.0f) {
            Bubbles::Hide(BubbleNodeOf(*live), kLongPressGroup, 0.0f);
            return;
        }
        if (progress <= kLongPressShown) return;
        if (!press->made) {
            press->made = true;
            press->bubble = Bubbles::BProgress(nullptr, 0.0f);
            Bubbles::ShowCustom(BubbleNodeOf(*live), kLongPressGroup, {press->bubble.Get()});
        }
        if (ProgressBubble* bubble = press->bubble.Get())
            bubble->curPorgress((progress - kLongPressShown) * kLongPressFill);
    };
    camera->onLongPressBreak = [press] {
        MapObject* live = press->object.Get();
        if (press->made && live) Bubbles::Hide(BubbleNodeOf(*live), kLongPressGroup, 0.0f);
    };
}

// ---- the deferred deselection ----

void Map::TimeoutDeselect(WindowBase* /*window*/) {
    if (deselectRoutine_.IsRunning()) return;
    if (GUIManager::AnyWindowsOpened(/*ignorePopups=*/true, /*ignoreDrag=*/false, /*ignoreRestrictions=*/true)) return;
    deselectRoutine_ = StartRoutineSafe(this, DeselectAfterFrame());
}

void Map::CancelDeselect(WindowBase* /*window*/) {
    if (!deselectRoutine_) return;
    StopRoutine(deselectRoutine_);
    deselectRoutine_.Reset();
}

// Whether the last window's closing should deselect is open; a drag under a payment dialog must outlive it, so the
// wait ends without touching the selection.
engine::Routine Map::DeselectAfterFrame() {
    co_await engine::Wait::NextFrame();
    // The handle is emptied at the end so that CancelDeselect finds nothing left to stop.
    deselectRoutine_.Reset();
}

// ---- the grid ----

engine::Vector3 Map::SnapToNavGrid(engine::Vector3 position, engine::Vector3 size) {
    return {SnapAxis(position.x, size.x), 0.0f, SnapAxis(position.z, size.z)};
}

engine::Vector3 Map::SnapToNavGrid(MapObject* object) {
    if (!object) return {};
    engine::Transform& transform = object->GetTransform();
    const engine::Vector3 snapped = SnapToNavGrid(transform.Position(), object->MapSize());
    transform.SetPosition(snapped);
    return snapped;
}

void Map::ApplyNavArea(const engine::Bounds& /*box*/, MapObject* object, bool /*overrideArea*/, bool /*forceClear*/) {
    // Just the object travels on, so it must stand in its new place before this is called.
    if (object) ExtensionsCallbacks::Execute(OnApplyNavArea, object);
}

// Long-press bubbles on the same nodes go by another group name and are not touched.
void Map::HideBonusBubble(const std::vector<engine::Object*>* nodes) {
    if (!nodes) return;
    for (engine::Object* node : *nodes)
        Bubbles::Hide(node, kBonusGroup, 0.0f);
}
