#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

class MapObject;
class Player;
class WindowBase;
namespace engine {
class BoxCollider;
class Object;
class Transform;
}  // namespace engine

// The map controller: it owns the town's control mode and its one selected map object. The mode decides what a
// tap on a map object means: in Normal and Tutorial mode it goes on to the entity, in Drag mode it moves the
// selection and a tap on empty ground ends the drag. A drag begun with a confirm action stands under a
// confirmation over the dragged object until the player confirms or cancels it. The controller also snaps
// positions to the cell grid, relays an object's new place to the pick grid, publishes the map's rectangle to
// the ground meshes and runs the map's short start-up.
class Map : public engine::Behaviour {
public:
    enum class MapControlMode : int32_t { Normal = 0, Tutorial = 1, Drag = 2 };

    // Asked before a drag is cancelled: whether cancelling is allowed, and whether the drop was refused.
    using CancelDelegate = void(bool& allowed, bool failedToAccept);
    // Asked at the end of a drag: whether an extra confirmation is shown.
    using DargEndDelegate = void(bool& showConfirm);
    using MapObjectEventHandler = void(MapObject*);
    // The map's rectangle: centre, width (x), height (z) and yaw in degrees.
    using GridUpdateEventHandler = void(engine::Vector3 center, float width, float height, float rotation);

    static constexpr int32_t basePenalty = 0;

    // ---- fields in declaration order ----
    engine::Ref<MapObject> currentMapObject;
    engine::Bounds sceneBounds;
    Callback<MapObjectEventHandler> onObjectSelect;
    Callback<MapObjectEventHandler> onObjectDeselect;
    static inline Callback<GridUpdateEventHandler> onGridUpdate;
    static inline Callback<void(engine::BoxCollider*)> onBorderApplied;
    static inline Callback<CancelDelegate> BeforeDragCancel;
    static inline Callback<DargEndDelegate> BeforeDragEnd;
    // An object's place on the map changed; the pick grid registers it again.
    static inline Callback<void(MapObject*)> OnApplyNavArea;
    // The playable border of the map; optional.
    engine::Ref<engine::BoxCollider> MapBorders;

    Map() = default;
    Map(const Map& other) : engine::Behaviour(other), MapBorders(other.MapBorders) {}
    ~Map() override;

    static Map* instance() { return instance_.Get(); }

    MapControlMode currentMode() const { return currentMode_; }
    void currentMode(MapControlMode mode) { currentMode_ = mode; }

    // The selected object while dragging; none otherwise.
    MapObject* CurrenltyDragged() const;

    virtual void SelectMapObject(MapObject* object);
    // Nothing without a selection or for a target inside the selected object; `forced` changes nothing.
    virtual void DeselectCurrentMapObject(engine::Transform* target, bool forced);
    void DeselectCurrentMapObject(engine::Transform* target) { DeselectCurrentMapObject(target, false); }
    // The camera's click handler: a click elsewhere deselects, while clicks are enabled.
    void DeselectCurrentMapObjectAnonim(engine::Transform* target, bool clicksEnabled);

    void NormalMode();
    void TutorialMode();
    // Drag mode keeping both actions, which a confirmation over the object dragged next runs.
    void DragMode(std::function<void()> onConfirm, std::function<void()> onCancel);
    void StartDrag(MapObject* object, std::function<void()> onConfirm, std::function<void()> onCancel);
    void SwitchDrag(MapObject* object);

    // The confirmation's two requests: the dragged object is accepted where it stands, or taken back.
    void DragConfirmRequest();
    void DragCancelRequest();
    // The object under the confirmation, while one stands.
    MapObject* ConfirmedObject() const;

    // The position for an object of that size, separately on x and z: an odd number of whole cells (the size
    // rounded up) is centred in the cell under the point, an even one sits on the nearest cell corner, halves
    // going to the even corner; y is 0.
    static engine::Vector3 SnapToNavGrid(engine::Vector3 position, engine::Vector3 size);
    // Moves the object onto the grid for its footprint and answers where; zero for none.
    static engine::Vector3 SnapToNavGrid(MapObject* object);
    // The box and both flags are carried for the navigation areas, which this map has none of.
    static void ApplyNavArea(const engine::Bounds& box, MapObject* object, bool overrideArea = false,
                             bool forceClear = false);
    // Every standing map object is registered again; the skipped one too, as the grid keeps no other record.
    void ApplyTownUnitsToGrid(MapObject* skip);
    void InitNav();
    // Hides the "bonus" bubbles at each node; nothing for no list.
    static void HideBonusBubble(const std::vector<engine::Object*>* nodes);

    // The building long press: the camera's start hook in Normal mode.
    void BuildingLongPressStart(engine::Transform* target);
    // Whether the deferred deselection waits for its frame.
    bool DeselectPending() const { return deselectRoutine_.IsRunning(); }

    static void Describe(engine::ClassBuilder<Map>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct LongPress;

    engine::Routine StartUp();
    engine::Routine DeselectAfterFrame();
    void Reset(Player* player, bool firstLoad);
    void TimeoutDeselect(WindowBase* window);
    void CancelDeselect(WindowBase* window);
    // Sets the map objects' and the camera's hooks for a mode.
    void SetObjectHooks(std::function<bool(MapObject*)> onSelect, std::function<bool(MapObject*)> onLongPress);
    void ClearCameraLongPress(bool start);
    void OnEmptySpaceInDrag();
    void ForgetDrag();
    void ShowConfirmation(MapObject* object);
    void EndDrag(std::function<void()> action);

    static inline engine::Ref<Map> instance_;
    MapControlMode currentMode_ = MapControlMode::Normal;
    engine::RoutineHandle deselectRoutine_;
    Callback<bool(MapObject*)>::Token selectToken_;
    Callback<bool(MapObject*)>::Token longPressToken_;
    Callback<void(engine::Transform*, bool)>::Token clickToken_;
    Callback<void(WindowBase*)>::Token closedToken_;
    Callback<void(WindowBase*)>::Token openedToken_;
    Callback<void(Player*, bool)>::Token beforeLoadToken_;

    // The drag's actions and the object its confirmation stands over.
    std::function<void()> dragConfirm_;
    std::function<void()> dragCancel_;
    engine::Ref<engine::Object> confirmNode_;
    engine::Ref<MapObject> confirmObject_;
};
