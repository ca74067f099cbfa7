#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

namespace engine {
class Object;
struct PointerEventData;
struct RaycastResult;
}  // namespace engine
class BehaviourBase;
class EntityBase;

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

    // The world point under the pointer.
    static engine::Vector3 PointMouse() { return pointMouse_; }
    static void PointMouse(engine::Vector3 point) { pointMouse_ = point; }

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

    static inline engine::Vector3 pointMouse_;
};

constexpr GameCamera::Restrictions operator|(GameCamera::Restrictions a, GameCamera::Restrictions b) {
    return static_cast<GameCamera::Restrictions>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr GameCamera::Restrictions operator&(GameCamera::Restrictions a, GameCamera::Restrictions b) {
    return static_cast<GameCamera::Restrictions>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr GameCamera::Restrictions operator~(GameCamera::Restrictions a) {
    return static_cast<GameCamera::Restrictions>(~static_cast<int32_t>(a));
}
