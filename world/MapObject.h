#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"
#include "world/input/IClickChargeable.h"
#include "world/input/IClickable.h"
#include "world/input/ISwipeable.h"
#include "world/map/IMapObject.h"

class ComponentMapObjectData;
class EntityBase;
class EntityData;
class EntityView;

namespace engine {
class BoxCollider;
class SpriteRenderer;
class SortingGroup;
}  // namespace engine

// The part of a placed view that input and the map see: its footprint in cells, what makes it pickable (a
// generated collider for a moving object, the pick grid for a standing one), the road of taps and swipes to the
// entity's map-object data, the mirror of a flipped object, and the small scale animations that make the town
// feel alive.
class MapObject : public engine::Behaviour,
                  public IMapObject,
                  public IClickable,
                  public ISwipeable,
                  public IClickChargeable {
public:
    // How the map treats the object.
    enum class Type : int32_t { Normal = 0, YardUnit = 1, Yard = 2, FreeWalker = 3, NormalWithSafety = 4 };
    // How the map checks the area under the object.
    enum class AreaType : int32_t { Normal = 0, NoCheck = 1, Clicker = 2 };
    // The placement test: the object, the definition placed and the grid cell.
    using NodeTest = std::function<bool(MapObject*, EntityData*, int32_t, int32_t)>;

    // Colliders and bounding boxes reach this far below the object's base.
    static constexpr float ColliderSinkHeight = 0.2f;

    // The map sets both for its mode; while no selection veto is set no object can be selected.
    static inline Callback<bool(MapObject*)> onMapObjectSelect;
    static inline Callback<bool(MapObject*)> onMapObjectLongPress;
    // Colliders were set up; the object was disabled (the pick grid drops it).
    static inline Callback<void(MapObject*)> OnInit;
    static inline Callback<void(MapObject*)> OnRemove;
    // Every enabled map object, in the order they were enabled.
    static const std::vector<MapObject*>& Objects();

    // The map-object data of the entity shown; the data sets and clears it with its views.
    ComponentMapObjectData* data = nullptr;
    engine::Ref<EntityView> View;
    bool Draggable = true;
    uint32_t GroupMask = 1;
    int32_t Penalty = 500;
    bool Is2DRoot = false;
    engine::Ref<engine::Object> ScalingRoot;
    engine::Vector3 baseScale = engine::Vector3::One();
    NodeTest NodeIsAvailable;
    float animationKoef = 1.0f;
    std::vector<engine::Ref<engine::BoxCollider>> colliders;
    engine::Ref<engine::BoxCollider> collider;

    MapObject() = default;
    MapObject(const MapObject& other);
    ~MapObject() override;

    // The footprint in whole cells (x and z rounded up), as of the last Init or flip.
    engine::Vector3 MapSize() const { return mapSize_; }

    Type ObjectType() const;
    AreaType AreaMethod() const;
    bool UseSafety() const;
    bool Storeable() const;

    // IMapObject
    engine::Behaviour& MapBehaviour() override { return *this; }
    engine::Object& MapGameObject() override { return Owner(); }
    engine::Transform& MapTransform() override { return GetTransform(); }
    engine::Vector3 Size() const override;
    bool IsClickable() const override { return isClickable_; }
    bool IsDynamic() const override;

    void IsClickable(bool clickable);
    bool IsFlipped() const { return isFlipped_; }
    void IsFlipped(bool flipped) { SetFlipped(flipped, true); }
    // `applyToMap` says whether the map takes the new footprint at once.
    void SetFlipped(bool flipped, bool applyToMap);
    bool IsInitialized() const { return isInitialized_; }

    engine::Bounds BoundingBox() const { return BoundingBoxCeiledFor(GetTransform().Position()); }
    engine::Bounds BoundingBoxCeiled() const { return BoundingBox(); }
    engine::Bounds BoundingBoxCeiledFor(engine::Vector3 position) const {
        return BoundingBoxCeiledFor(position, Size());
    }
    static engine::Bounds BoundingBoxCeiledFor(engine::Vector3 position, engine::Vector3 size);
    // The generated collider, set up first when missing.
    engine::BoxCollider* Collider();
    engine::Object* BubbleNode() const;

    // Called by the data each time the entity's view is enabled.
    void Init();
    void RequestColliders();
    void ResetCollider();
    void ApplyToMap(bool forceClear = false);

    // A tap and a swipe go to the data; nothing without data.
    void OnTap() override;
    void OnSwipe() override;
    void OnLongPress() override;

    void Select();
    void Deselect();
    void SelectSkipToEnd();
    // Starts dragging the object through the map controller, which runs the matching action when it ends.
    void StartDrag(std::function<void()> onConfirm, std::function<void()> onCancel);

    void PlayAppearance();
    void Pump();
    // The looping wobble on an object (none: the scaling root); StopSquash lets its cycle finish.
    void StartSquash(engine::Object* target = nullptr);
    void StopSquash(engine::Object* target = nullptr);
    // A scale stage softened for large objects.
    engine::Vector3 AnimKoef(engine::Vector3 v) const;

    static void Describe(engine::ClassBuilder<MapObject>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void CloseUpObjects();
    void SetCollider();
    // The generated collider's centre and size for the footprint, shared by the first set-up and a reset.
    void SizeCollider(engine::BoxCollider& box) const;
    void GatherColliders();
    void OnEntityDestroy(bool isClearing);
    void RestoreScale();
    engine::Object& RootObject() const;
    engine::Vector3 AnimationBase() const;
    void PlayStages(float duration, engine::Vector3 first);
    void SetUpSelection();
    void ApplySelection(float value);
    void SelectionFinished(int direction);

    engine::Vector3 mapSize_;
    bool isClickable_ = false;
    bool isFlipped_ = false;
    bool isInitialized_ = false;
    bool collidersGathered_ = false;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t listIndex_ = kNotListed;
    engine::Ref<EntityBase> entity_;
    Callback<void(bool)>::Token destroyToken_;

    // The selection tween and what it lifts and fades.
    engine::Ref<engine::Behaviour> tweener_;
    engine::Ref<engine::Object> liftChild_;
    engine::Vector3 liftRest_;
    std::vector<engine::Ref<engine::SpriteRenderer>> fadeSprites_;
    engine::Ref<engine::SortingGroup> sortingGroup_;
    std::vector<engine::Ref<engine::SpriteRenderer>> sortedSprites_;
};

ENUM_NAMES(MapObject::Type, Normal, YardUnit, Yard, FreeWalker, NormalWithSafety)
ENUM_NAMES(MapObject::AreaType, Normal, NoCheck, Clicker)
