#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "foundation/Callback.h"

class MapObject;

// The map controller. Until selection and dragging come it offers the hooks a drag asks, the grid's snapping and
// the road by which an object's place reaches the pick grid; a drag is only recorded, and every tap may select.
class Map : public engine::Behaviour {
public:
    enum class MapControlMode : int32_t { Normal = 0, Tutorial = 1, Drag = 2 };

    // Asked before a drag is cancelled: whether cancelling is allowed, and whether the drop was refused.
    using CancelDelegate = void(bool& allowed, bool failedToAccept);
    // Asked at the end of a drag: whether an extra confirmation is shown.
    using DargEndDelegate = void(bool& showConfirm);

    static inline Callback<CancelDelegate> BeforeDragCancel;
    static inline Callback<DargEndDelegate> BeforeDragEnd;
    // An object's place on the map changed; the pick grid registers it again.
    static inline Callback<void(MapObject*)> OnApplyNavArea;

    Map() = default;
    Map(const Map& other) : engine::Behaviour(other) {}
    ~Map() override;

    static Map* instance() { return instance_.Get(); }

    MapControlMode currentMode() const { return currentMode_; }
    void currentMode(MapControlMode mode) { currentMode_ = mode; }

    // The position for an object of that size, separately on x and z: an odd number of whole cells (the size
    // rounded up) is centred in the cell under the point, an even one sits on the nearest cell corner, halves
    // going to the even corner; y is 0.
    static engine::Vector3 SnapToNavGrid(engine::Vector3 position, engine::Vector3 size);
    // Moves the object onto the grid for its footprint and answers where; zero for none.
    static engine::Vector3 SnapToNavGrid(MapObject* object);
    // The box and both flags are carried for the navigation areas, which this map has none of.
    static void ApplyNavArea(const engine::Bounds& box, MapObject* object, bool overrideArea = false,
                             bool forceClear = false);

    // Drags are recorded until the map moves and confirms them: the object and both actions are kept.
    void StartDrag(MapObject* object, std::function<void()> onConfirm, std::function<void()> onCancel);
    void SwitchDrag(MapObject* object);
    MapObject* DraggedObject() const;
    const std::function<void()>& DragConfirmAction() const { return dragConfirm_; }
    const std::function<void()>& DragCancelAction() const { return dragCancel_; }
    int SwitchDragCount() const { return switchDragCount_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Map> instance_;
    MapControlMode currentMode_ = MapControlMode::Normal;
    engine::Ref<engine::Behaviour> dragged_;
    std::function<void()> dragConfirm_;
    std::function<void()> dragCancel_;
    int switchDragCount_ = 0;
    Callback<bool(MapObject*)>::Token selectToken_;
};
