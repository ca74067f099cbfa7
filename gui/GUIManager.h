#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Canvas.h"
#include "foundation/Callback.h"
#include "foundation/EntityData.h"
#include "foundation/TypeSerialized.h"
#include "gui/windows/WindowBase.h"

enum class SpriteMode : int32_t;

class EntityBase;
class EntityData;
class Map;
class MapObject;
class Player;
class TableItem;
class QuestReward;
namespace engine {
class Text;
class UIImage;
class Trackable;
}  // namespace engine

// The window manager, one per scene, on the object that holds the interface canvas and every window below it.
// At start it hides the canvas, registers the windows (each is active for exactly one frame), shows the canvas
// 0.1 s later and raises OnDimentionChangeGlobal. It closes all windows, answers whether the player is busy,
// finds windows by class, handles the back key and counts who hides the main interface.
//
// The registry is class-wide, so the queries and the close-all work through the class as well as the instance.
//
// It also runs the queue of deferred actions: each runs 0.05 s after the queueing or a later trigger, once nothing
// it does not ignore blocks it; a blocked action does not hold back a later one that may run. And it binds windows
// to the own player's entities by the authored links, and turns a tap on an item-table icon into a tap on its
// building.
class GUIManager : public engine::Behaviour {
public:
    // The manager of the scene; none before one woke.
    static GUIManager* Instance() { return instance_.Get(); }
    static GUIManager* instance() { return instance_.Get(); }
    // The canvas on the manager's object and the camera that draws the interface.
    static engine::Canvas* Canvas() { return canvas_.Get(); }
    static engine::Camera* Camera();
    static bool IsInitializing() { return WindowBase::IsInitializing; }
    // The screen is wider than high.
    static bool isLandscape();

    // ---- events ----
    static Callback<void(WindowBase*)>& OnWindowOpened() { return WindowBase::OnOpened; }
    static Callback<void(WindowBase*)>& OnWindowClosed() { return WindowBase::OnClosed; }
    // Raised at the start of every close-all.
    static inline Callback<void()> CloseAllWindowsEvent;
    // Raised when the canvas changes size, and once after start-up.
    static inline Callback<void()> OnDimentionChangeGlobal;
    // True when the main interface became visible, false when it became hidden.
    static inline Callback<void(bool)> OnUIVisibilityChanged;
    // Whether the main interface shows, and the parts that stay visible.
    static inline Callback<void(bool, const std::vector<std::string>&)> OnUIPartsUpdated;

    // ---- windows ----
    // Closes the open windows, last opened first; without `forced` the ManualCloseOnly windows stay. A window's
    // own TryClose still applies either way.
    static void CloseAllWindows(bool forced);
    // Whether the player is busy: the camera restricts the interface, the farm view is in a mode other than
    // Normal, or a window that is not secondary (and, with ignorePopups, no popup) is open.
    static bool AnyWindowsOpened(bool ignorePopups = false, bool ignoreDrag = false, bool ignoreRestrictions = false);

    // The window registered under exactly that class, or none.
    static WindowBase* GetWindow(const engine::ClassInfo* type) { return WindowBase::GetElement(type); }
    template <class T>
    static T* GetWindow() {
        return WindowBase::GetElement<T>();
    }
    // Every registered window that is an instance of the class, in registration order.
    static std::vector<WindowBase*> GetWindows(const engine::ClassInfo* type);
    // The same for a class or an interface.
    template <class T>
    static std::vector<T*> GetWindows() {
        std::vector<T*> found;
        for (const engine::Ref<WindowBase>& window : WindowBase::Registered())
            if (T* match = dynamic_cast<T*>(window.Get())) found.push_back(match);
        return found;
    }
    // Opens the window of class T when it is registered; answers it, or none.
    template <class T>
    static T* OpenWindow() {
        T* window = GetWindow<T>();
        if (window) window->Open();
        return window;
    }
    template <class T>
    static T* OpenWindow(EntityBase* entity) {
        T* window = GetWindow<T>();
        if (window) window->Open(entity);
        return window;
    }
    template <class T>
    static void CloseWindow() {
        T* window = GetWindow<T>();
        if (window && window->IsOpened()) window->Close();
    }

    // Whether an open window is a T (for a class or an interface).
    template <class T>
    static bool IsWindowOpened() {
        for (size_t i = WindowBase::Opened.size(); i-- > 0;)
            if (dynamic_cast<T*>(WindowBase::Opened[i].Get())) return true;
        return false;
    }
    static bool IsWindowOpened(const engine::ClassInfo* type);
    // With `any`, whether one of the classes has an open window; otherwise whether all have. An empty list
    // answers true either way.
    static bool IsWindowOpened(bool any, std::span<const engine::ClassInfo* const> types);
    // For the classes in order, the most recently opened open window of the first class that has one.
    static WindowBase* GetOpened(std::span<const engine::ClassInfo* const> types);
    template <class T>
    static T* GetOpened() {
        T* window = GetWindow<T>();
        return window && window->IsOpened() ? window : nullptr;
    }

    // ---- the main interface ----
    // Who hides the main interface now.
    static inline std::vector<engine::Ref<engine::Trackable>> uiBlockers;
    static bool IsUIHidden() { return !uiBlockers.empty(); }
    // The owner hides (or stops hiding) the main interface; none stands for the town's camera. `remain` names the
    // parts that stay visible.
    static void SetUIHidden(bool isHidden, engine::Trackable* owner, const std::vector<std::string>* remain = nullptr);
    static void ResetGUIVisibility();

    // Labels and icons in pairs, one per reward of the list while it lasts, shown unless the reward is hidden.
    static void SetupRewardList(std::span<engine::Text* const> labels, std::span<engine::UIImage* const> icons,
                                std::span<const QuestReward> rewards);
    // Each image's material becomes its variant for the sprite mode.
    static void ToggleSpriteMode(std::span<engine::UIImage* const> images, SpriteMode spriteMode);

    // ---- deferred actions ----
    // One waiting action and the blockers it may pass over: a farm-view mode other than Normal, open popups, the
    // camera's interface restriction.
    struct QueueElem {
        // Runs the caller's action; a none action runs as nothing.
        std::function<void()> Act;
        bool IgnoreDrag = false;
        bool IgnorePopup = false;
        bool IgnoreRestrictions = false;
        // Queued by an action of the walk under way, and queued by one that was itself queued in that walk.
        bool QueuedInWalk = false;
        bool Deferred = false;
    };
    // Queues the action and looks at the queue 0.05 s later; a window closing, a map deselection and a change of
    // the input restrictions look again while anything waits.
    static void CallInQueue(std::function<void()> action, bool ignoreDrag = false, bool ignorePopup = false,
                            bool ignoreRestrictions = false);
    // Takes the window of class T now and queues its opening for the entity; answers the window, or none (with an
    // error line) when no window of the class is registered. The entity may be gone when the turn comes: the
    // window then opens for none.
    template <class T>
    static T* OpenWindowQueued(EntityBase* entity, bool ignoreDrag = false, bool ignorePopup = false,
                               bool ignoreRestrictions = false) {
        T* window = RegisteredOrError<T>("OpenWindowQueued");
        if (!window) return nullptr;
        engine::Ref<T> keep(window);
        engine::Ref<EntityBase> target(entity);
        CallInQueue(
            [keep, target] {
                if (T* w = keep.Get()) w->Open(target.Get());
            },
            ignoreDrag, ignorePopup, ignoreRestrictions);
        return window;
    }
    // The same with the opening that takes no entity.
    template <class T>
    static T* OpenWindowQueued(bool ignoreDrag = false, bool ignorePopup = false, bool ignoreRestrictions = false) {
        T* window = RegisteredOrError<T>("OpenWindowQueued");
        if (!window) return nullptr;
        engine::Ref<T> keep(window);
        CallInQueue(
            [keep] {
                if (T* w = keep.Get()) w->Open();
            },
            ignoreDrag, ignorePopup, ignoreRestrictions);
        return window;
    }
    // Actions waiting in the queue.
    static size_t QueuedCount() { return windowOpen.size(); }
    // Whether a look at the queue waits or walks; one the engine ended (its host went away) counts as none.
    static bool IsChecking() { return checkerRoutine.IsRunning(); }

    // The queue, in queueing order; it lives with the scene's manager and is never saved.
    static inline std::vector<QueueElem> windowOpen;
    static inline engine::RoutineHandle checkerRoutine;

    // ---- windows bound to entities ----
    // Which window opens for which entity. The arrays' links bind the windows to the own player's entities, so
    // that a tap on one opens its window with it.
    struct GUILink {
        // The window's class.
        TypeSerialized Type;

        virtual ~GUILink() = default;
        virtual bool IsMatched(const EntityBase* entity) const = 0;
        // For a matching entity with map-object data, its tap (on the own player's entity) opens the window with
        // it. Answers whether the link matched; a window that is not registered binds nothing.
        bool AssignWindow(EntityBase* entity) const;
        // For a matching entity: `opened` tells whether the window opened for it; answers whether it matched.
        bool OpenWindow(EntityBase* entity, bool& opened) const;
        // Opens the window; false (with an error line) when it is not registered.
        bool OpenWindow() const;
        // The registered window of the link's class; none, with an error line naming `what`, without one.
        WindowBase* Window(const char* what) const;

        static void Describe(engine::ClassBuilder<GUILink>& c);
    };
    // Every instance of an entity class, subclasses included.
    struct BehaviourLink : GUILink {
        TypeSerialized Behaviour;
        bool IsMatched(const EntityBase* entity) const override;
        static void Describe(engine::ClassBuilder<BehaviourLink>& c);
    };
    // The entities of exactly that definition.
    struct EntityLink : GUILink {
        engine::Ref<EntityData> Entity;
        bool IsMatched(const EntityBase* entity) const override;
        static void Describe(engine::ClassBuilder<EntityLink>& c);
    };
    // The same test as EntityLink, for the administration's own lists.
    struct AdministrationLink : GUILink {
        engine::Ref<EntityData> Entity;
        bool IsMatched(const EntityBase* entity) const override;
        static void Describe(engine::ClassBuilder<AdministrationLink>& c);
    };
    // Held by a button to open its window; it matches no entity.
    struct ButtonLink : GUILink {
        bool IsMatched(const EntityBase*) const override { return false; }
        // Authored as its window's class alone.
        static void Describe(engine::ClassBuilder<ButtonLink>&) {}
    };

    std::vector<BehaviourLink> BehaviourLinks;
    std::vector<EntityLink> EntityLinks;

    // Opens the window linked to the entity now: the first matching link of BehaviourLinks, else of EntityLinks,
    // decides; answers whether its window opened. False without a manager or a matching link.
    static bool OpenEntityInterface(EntityBase* entity);

    // Authored: the material interface graphics without one of their own draw with, and the interface camera.
    std::string CustomUIShader;
    engine::Ref<engine::Camera> canvasCamera;

    static void Describe(engine::ClassBuilder<GUIManager>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    virtual engine::Routine Init();

private:
    template <class T>
    static T* RegisteredOrError(const char* what) {
        T* window = GetWindow<T>();
        if (!window) NotRegistered(what, engine::ClassRegistry::Global().ClassOf<T>());
        return window;
    }
    static void NotRegistered(const char* what, const engine::ClassInfo* type);

    void OnBeforeLoad(Player* player, bool firstLoad);
    void BackKey();

    // The queue's check: started when none runs, by queueing and by each trigger.
    static void StartCheck();
    static engine::Routine CheckQueue();
    static void WalkQueue();
    static bool IsBlocked(const QueueElem& entry);
    static void SubscribeTriggers();
    static void UnsubscribeTriggers();

    // The binding of the link arrays to the own player's entities, and the item table's taps.
    void BindEntity(EntityBase* entity) const;
    static void OnTableItemClick(TableItem* item);

    static inline engine::Ref<GUIManager> instance_;
    static inline engine::Ref<engine::Canvas> canvas_;
    // The three triggers of the queue's check, each held once while anything waits.
    static inline Callback<void(WindowBase*)>::Token windowClosedToken_;
    static inline Callback<void(MapObject*)>::Token deselectToken_;
    static inline engine::Ref<Map> deselectMap_;
    static inline Callback<void()>::Token restrictionsToken_;
    // A walk is under way, and the action it runs was itself queued during it.
    static inline bool walking_ = false;
    static inline bool runningQueuedInWalk_ = false;
    Callback<void(EntityBase*)>::Token entityCreateToken_;
    Callback<void(TableItem*)>::Token tableItemToken_;
    Callback<void(Player*, bool)>::Token beforeLoadToken_;
    uint32_t sizeListener_ = 0;
};
