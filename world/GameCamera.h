#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Plane.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "world/input/GraphicRaycasterEx.h"

namespace engine {
class Object;
struct PointerEventData;
struct RaycastResult;
}  // namespace engine
class BehaviourBase;
class EntityBase;
class MapObject;
namespace engine {
class Transform;
}  // namespace engine

// The town's fixed camera.
class GameCamera : public engine::Behaviour {
public:
    // What input may do; owners' masks fold into currentRestrictions.
    enum class Restrictions : int32_t {
        None = 0,
        Clicks = 1,
        Zoom = 2,
        Move = 4,
        UI = 8,
        Map = 7,
        Everything = 15,
    };

    static bool Has(Restrictions set, Restrictions bits) {
        return (static_cast<int32_t>(set) & static_cast<int32_t>(bits)) != 0;
    }

    static void Describe(engine::ClassBuilder<GameCamera>& c);

    // ---- input restrictions and frame-rate policy ----
    //
    // Scripted parts of the game freeze input and let through only the taps they expect. Every owner (a scene
    // object, a behaviour, a data object) keeps one mask and one permission; both tables are folded into
    // currentRestrictions by UpdateRestrictions. Owners are held weakly: a destroyed owner counts for nothing and
    // its entries go at the next recomputation. Both tables keep the order owners first entered them.

    // The lists of a permission are the caller's own: it may change them later and call UpdateRestrictions.
    using EntityList = std::vector<engine::Ref<EntityBase>>;
    using ObjectList = std::vector<engine::Ref<engine::Object>>;
    struct Permissions {
        // The bits this owner lifts.
        Restrictions Perm = Restrictions::None;
        // Entities whose taps pass while Clicks is set; none for no list.
        std::shared_ptr<EntityList> AllowedObjects;
        // Interface objects (with their descendants) that stay usable while UI is set, and objects whose taps
        // pass while Clicks is set; none for no list.
        std::shared_ptr<ObjectList> AllowedUI;
    };
    template <class V>
    using OwnerTable = std::vector<std::pair<engine::Ref<engine::Trackable>, V>>;

    static inline OwnerTable<Restrictions> MapRestrictions;
    static inline OwnerTable<Permissions> MapPermissions;
    static inline Restrictions currentRestrictions = Restrictions::None;
    static inline EntityList AllowedEntities;
    static inline ObjectList AllowedUI;
    // Raised after every recomputation.
    static inline Callback<void()> OnUpdateRestrictions;

    // The camera of the scene; none without one.
    static GameCamera* Instance() { return instance_.Get(); }

    // A mask other than None replaces the owner's; None removes its entry. Then the tables are folded again.
    static void Block(engine::Trackable* owner, Restrictions mask);
    // The camera's own mask; forced empties the whole table first.
    static void Block(Restrictions mask, bool forced = false);
    static void Unblock(engine::Trackable* owner);
    static void Unblock(bool forced = false);
    // Replaces the owner's permission.
    static void Allow(engine::Trackable* owner, Restrictions mask, std::shared_ptr<EntityList> entities = nullptr,
                      std::shared_ptr<ObjectList> ui = nullptr);
    static void Disallow(engine::Trackable* owner);
    static void UpdateRestrictions();

    static Restrictions GetRestrictions() { return currentRestrictions; }
    // The owner's own mask, None without one.
    static Restrictions GetRestrictions(const engine::Trackable* owner);
    static const OwnerTable<Restrictions>& GetRestrictionsFull() { return MapRestrictions; }

    // The interface filter while UI is restricted: only allowed objects stay under the pointer.
    static void BlockUI(std::vector<engine::RaycastResult>& results, const engine::PointerEventData& data);
    // Whether the object is blocked: true unless it is an allowed interface object or lies under one.
    static bool CheckUI(const engine::Object* object);
    // Whether the object is blocked, only the allowed objects themselves passing.
    static bool CheckUINoChild(const engine::Object* object);

    // The player's frame rate: 0 or less follows the finger (high while it is down, gliding down after).
    int TargetFPS() const { return targetFPS; }
    void TargetFPS(int value);
    bool IsFPSDynamic() const { return targetFPS <= 0; }
    void SetFPSMax();
    void SetFPSMin();

    int FPS_Max = 60;
    int FPS_Mid = 45;
    int FPS_Min = 60;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    static void DescribeFrameRate(engine::ClassBuilder<GameCamera>& c);
    static bool OwnerIs(const engine::Ref<engine::Trackable>& entry, const engine::Trackable* owner);
    void FollowPress();
    engine::Routine Glide();

    static inline engine::Ref<GameCamera> instance_;
    int targetFPS = -1;
    bool pressedPrevious = false;
    engine::RoutineHandle glide_;
    // Hosts the glide, so that nothing else stopping the camera's routines ends it.
    engine::Ref<BehaviourBase> routines;

    // ---- end of input restrictions and frame-rate policy ----

public:
    // ---- framing, touch dispatch, picking and conversions ----
    //
    // The camera never moves or zooms after it frames the town for the screen. One routine watches the pointer
    // every frame and turns a press into a tap or a swipe on the object under the finger: a ray on the clicker
    // layer, then on the clickable and area layers, then the pick grid, repeated taps on one point walking down
    // through the objects stacked there.

    // Filters that may replace a click's target, or cancel it by leaving none.
    using ClickTransfterDelegate = void(engine::Transform*& target, bool isLongPress);
    using OnClickDelegate = void(engine::Transform* target, bool clicksEnabled);

    static constexpr float LongPressDuration = 1.0f;
    static inline Callback<ClickTransfterDelegate> ClickTransfer;
    static inline const engine::Plane GroundPlane{engine::Vector3{0.0f, 1.0f, 0.0f}, engine::Vector3{}};
    // A press started outside the interface while clicks are allowed.
    static inline Callback<void()> PreClick;
    // Every frame of a moving drag.
    static inline Callback<void()> OnSwipe;
    // Every click dispatched, with its target or none, also while clicks are blocked.
    static inline Callback<OnClickDelegate> OnClick;
    // Filters of the interface's hits under the pointer: the interface raycaster's own.
    using ClickUITransferHandler = Callback<void(GraphicRaycasterEx::ResultList&, const engine::PointerEventData&)>;
    static ClickUITransferHandler::Token ClickUITransferAdd(ClickUITransferHandler::Function filter) {
        return GraphicRaycasterEx::OnRaycast.Subscribe(std::move(filter));
    }
    static bool ClickUITransferRemove(ClickUITransferHandler::Token token) {
        return GraphicRaycasterEx::OnRaycast.Unsubscribe(token);
    }

    float heightPerCell = 0.0f;
    float BubbleScale = 1.0f;
    float Size4x3 = 4.0f;
    engine::Vector3 Pos4x3;
    float Size2x1 = 4.0f;
    engine::Vector3 Pos2x1;
    // The object the last pick found: the target of the next click.
    engine::Ref<engine::Object> lastTarget;
    std::function<void()> onEmptySpaceClick;
    std::function<void(engine::Transform*)> onLongPressStart;
    std::function<void(engine::Transform*, float)> onLongPressCharging;
    std::function<void()> onLongPressBreak;
    int32_t currentDepth = 0;

    engine::Camera* Camera() const { return camera_.Get(); }
    void Camera(engine::Camera* camera) { camera_ = camera; }
    // The camera drawing the world now.
    static engine::Camera* CameraActive();
    static void CameraActive(engine::Camera* camera);
    // Frames the orthographic camera for the screen's shape, between its 4:3 and 2:1 settings (not clamped).
    void UpdateCameraSize();

    // The pick of a press: updates lastTarget and currentDepth.
    engine::Object* GetScreenPointObjectAuto();
    // The first collider on the clicker layer within 500, else on the clickable and area layers within 2000.
    static engine::Object* GetScreenPointCollider(const engine::Ray& ray);
    engine::Object* GetScreenPointCollider();
    // The pick grid's object under the ray's ground point, at that depth of its cell.
    static engine::Object* GetScreenPointMapObject(const engine::Ray& ray, int32_t depth);
    engine::Object* GetScreenPointMapObject(int32_t depth);
    // Colliders first, then the grid.
    static engine::Object* GetScreenPointObject(const engine::Ray& ray, int32_t depth);
    engine::Object* GetScreenPointObject(int32_t depth);
    // Every clickable collider's object under the pointer within 500, then the grid's objects from that depth on.
    std::vector<engine::Object*> GetScreenPointObjects(int32_t depth);
    bool PointRayContainsObject(const engine::Object* object);

    // Whether the pointer is over an interface element; a scene without an event system counts as over one.
    static bool IsPointerOverUIObject();
    // Dispatches a click on lastTarget: the tap when initial, else a swipe.
    void Click(bool initial);
    // Whether the target may be clicked, after the Clicks restriction and the filters, which may replace it.
    static bool CheckClickedObject(engine::Transform*& target, bool isLongPress);

    // Ground points: where rays meet GroundPlane. A camera of none is the scene's world camera.
    static engine::Vector3 PointViewport2World(engine::Vector3 viewport, engine::Camera* camera = nullptr);
    static engine::Vector3 PointScreen2World(engine::Vector3 screen, engine::Camera* camera = nullptr);
    // The ground point under the pointer.
    static engine::Vector3 PointMouse();
    engine::Vector3 GetGroundPoint() const { return PointMouse(); }
    engine::Vector3 ScreenPointToNavCoord() const { return PointMouse(); }
    // The ground point at the screen's centre.
    static engine::Vector3 PointCamera();
    engine::Vector3 GetPivot() const { return PointCamera(); }
    // The ground point on the camera's line of sight through the point, above or below the ground.
    static engine::Vector3 PointRaycast(engine::Vector3 world, engine::Camera* camera = nullptr);
    // Screen x and y (z 0): the pointer for none, an interface object through the interface camera.
    static engine::Vector3 PointObject2Screen(const engine::Transform* transform);
    static engine::Vector3 PointScreen2FakeGUI(engine::Vector3 screen);
    static engine::Vector3 PointObject2FakeGUI(const engine::Transform* transform);
    // How far on the ground a height shows; nothing without a pitch.
    engine::Vector3 PointHeightOffset(float height) const;
    engine::Vector3 PointHeightOffset(const MapObject* object) const;
    // The ground point under which the raised point is drawn.
    engine::Vector3 PointFlattenHeight(engine::Vector3 world) const;
    // The mean ground position of the targets that still exist; false when none does.
    bool PointCenter(const std::vector<engine::Ref<engine::Object>>& targets, engine::Vector3& center) const;
    // The existing object nearest the screen's centre on the ground; the earlier one on a tie.
    engine::Object* FindNearest(const std::vector<engine::Ref<engine::Object>>& objects) const;
    template <class T>
    T* FindNearest(const std::vector<T*>& entities, const std::function<bool(T*)>& condition = nullptr) const;
    void SortByDistance(std::vector<EntityBase*>& entities) const { SortByDistance(entities, PointCamera()); }
    void SortByDistance(std::vector<EntityBase*>& entities, engine::Vector3 center) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void DescribeFraming(engine::ClassBuilder<GameCamera>& c);
    void StartUpFraming();
    void StartUpPacing();
    engine::Routine ScrollControlRoutine();
    engine::Routine ScrollDragRoutine();
    static float SqrDistanceToPivot(engine::Vector3 position);

    engine::Ref<engine::Camera> camera_;
    static inline engine::Ref<engine::Camera> cameraActive_;
    engine::RoutineHandle touch_;

    // ---- end of framing, touch dispatch, picking and conversions ----
};

template <class T>
T* GameCamera::FindNearest(const std::vector<T*>& entities, const std::function<bool(T*)>& condition) const {
    T* nearest = nullptr;
    float best = 0.0f;
    for (T* entity : entities) {
        if (!entity || (condition && !condition(entity))) continue;
        const float d = SqrDistanceToPivot(entity->ViewObjectWorldPosition());
        if (!nearest || d < best) {
            nearest = entity;
            best = d;
        }
    }
    return nearest;
}

constexpr GameCamera::Restrictions operator|(GameCamera::Restrictions a, GameCamera::Restrictions b) {
    return static_cast<GameCamera::Restrictions>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr GameCamera::Restrictions operator&(GameCamera::Restrictions a, GameCamera::Restrictions b) {
    return static_cast<GameCamera::Restrictions>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr GameCamera::Restrictions operator~(GameCamera::Restrictions a) {
    return static_cast<GameCamera::Restrictions>(~static_cast<int32_t>(a));
}
