#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"

class EntityBase;
class Player;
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
// It also runs the queue of deferred actions: each runs on a later frame than the one that queued it, once
// nothing it does not ignore blocks it; a blocked action does not hold back a later one that may run.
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
    // Each image's material becomes its variant for the sprite mode ("grayscale", ...).
    static void ToggleSpriteMode(std::span<engine::UIImage* const> images, std::string_view spriteMode);

    // ---- deferred actions ----
    // The flags name blockers the action may pass over: a farm-view mode other than Normal, open popups, the
    // camera's interface restriction.
    static void CallInQueue(std::function<void()> action, bool ignoreDrag = false, bool ignorePopup = false,
                            bool ignoreRestrictions = false);
    // Takes the window of class T now and queues its opening for the entity; answers the window. The entity may
    // be gone when the turn comes: the window then opens for none.
    template <class T>
    static T* OpenWindowQueued(EntityBase* entity, bool ignoreDrag = false, bool ignorePopup = false,
                               bool ignoreRestrictions = false) {
        T* window = GetWindow<T>();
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
    // Actions waiting in the queue.
    static size_t QueuedCount() { return queue_.size(); }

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
    struct Queued {
        int64_t frame;
        std::function<void()> action;
        bool ignoreDrag = false;
        bool ignorePopup = false;
        bool ignoreRestrictions = false;
    };
    void OnBeforeLoad(Player* player, bool firstLoad);
    void BackKey();
    void RunQueue();

    static inline engine::Ref<GUIManager> instance_;
    static inline engine::Ref<engine::Canvas> canvas_;
    static inline std::deque<Queued> queue_;
    Callback<void(Player*, bool)>::Token beforeLoadToken_;
    uint32_t sizeListener_ = 0;
};
