#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"

class ComponentMapObjectData;
class EntityData;

// The part of a placed view that input sees: it carries what the entity's map-object data tells it (placement
// test, drag, tap and flip state) and hands taps and swipes back to that data. The map's own animations
// (bounce, wobble, highlight) only count their requests here until the map comes.
class MapObject : public engine::Behaviour {
public:
    // How the map treats the object.
    enum class Type : int32_t { Normal = 0, YardUnit = 1, Yard = 2, FreeWalker = 3, NormalWithSafety = 4 };
    // How the map checks the area under the object.
    enum class AreaType : int32_t { Normal = 0, NoCheck = 1, Clicker = 2 };
    // The placement test: the object, the definition placed and the grid cell.
    using NodeTest = std::function<bool(MapObject*, EntityData*, int32_t, int32_t)>;

    // The selection veto the map sets for its current mode; while none is set no object can be selected.
    static inline Callback<bool(MapObject*)> onMapObjectSelect;

    // The map-object data of the entity shown; the data sets and clears it with its views.
    ComponentMapObjectData* data = nullptr;
    NodeTest NodeIsAvailable;
    bool Draggable = true;

    bool IsClickable() const { return isClickable_; }
    void IsClickable(bool clickable) { isClickable_ = clickable; }
    bool IsFlipped() const { return isFlipped_; }
    void IsFlipped(bool flipped) { SetFlipped(flipped, true); }
    // `applyToMap` says whether the map should take the new footprint at once.
    void SetFlipped(bool flipped, bool applyToMap);
    bool LastFlipAppliedToMap() const { return flipAppliedToMap_; }

    void Init() { ++initCount_; }
    int InitCount() const { return initCount_; }

    // A tap and a swipe on the object go to its data; nothing without data.
    void OnTap();
    void OnSwipe();

    // The short bounce, and the looping wobble of an object (none: this one).
    void Pump() { ++pumpCount_; }
    void StartSquash(engine::Object* target = nullptr);
    void StopSquash(engine::Object* target = nullptr);
    void Select() { selected_ = true; }
    void SelectSkipToEnd() { selected_ = true; }
    void Deselect() { selected_ = false; }
    // Starts dragging the object through the map. The map controller ends the drag and runs the matching
    // action; until it comes the actions are only kept.
    void StartDrag(std::function<void()> onConfirm, std::function<void()> onCancel);
    const std::function<void()>& DragConfirmAction() const { return dragConfirm_; }
    const std::function<void()>& DragCancelAction() const { return dragCancel_; }
    bool IsDragged() const { return dragged_; }

    int PumpCount() const { return pumpCount_; }
    bool IsSquashing() const { return squashing_ != nullptr; }
    engine::Object* SquashTarget() const { return squashing_.Get(); }
    bool IsSelected() const { return selected_; }

    static void Describe(engine::ClassBuilder<MapObject>& c);

private:
    bool isClickable_ = true;
    bool isFlipped_ = false;
    bool flipAppliedToMap_ = false;
    bool selected_ = false;
    bool dragged_ = false;
    std::function<void()> dragConfirm_;
    std::function<void()> dragCancel_;
    int initCount_ = 0;
    int pumpCount_ = 0;
    engine::Ref<engine::Object> squashing_;
};

ENUM_NAMES(MapObject::Type, Normal, YardUnit, Yard, FreeWalker, NormalWithSafety)
ENUM_NAMES(MapObject::AreaType, Normal, NoCheck, Clicker)
