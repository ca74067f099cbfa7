#pragma once

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Callback.h"
#include "gui/windows/GUIElement.h"
#include "gui/windows/WindowSettings.h"

class EntityBase;

// Every full-screen panel, popup and dialog of the game. Windows live from scene start to the end of the run
// under the window manager's object; they are only shown and hidden, always through Open and Close.
//
// Open: refused when open, by TryOpen or by a veto; otherwise the other windows close (unless NoCloseallOnOpen),
// the object shows with its "Show" clip, the window joins Opened, the background is chosen, the main interface
// hides for a HideMainUI window, the open sound plays, OnOpen runs and the open events are raised.
// Close: a closed window only makes sure its object is hidden; TryClose may refuse an unforced close; otherwise
// "Hide" plays (or the window finishes at once without a clip player), it leaves Opened, the background is chosen,
// the main interface comes back, the close sound plays, OnClose runs, the close events are raised, OnAfterClose
// runs. The "Hide" clip ends with the event AnimatorFinish, which hides the object.
class WindowBase : public GUIElement<WindowBase> {
public:
    static constexpr const char* HIDE_TRIGGER = "Hide";
    static constexpr const char* SHOW_TRIGGER = "Show";

    // The window's clip player, taken at registration; none when its object has none.
    engine::Ref<engine::ClipPlayer> animator;
    WindowSettings settings = WindowSettings::Normal;
    // The main-interface parts that stay visible while a HideMainUI window is open.
    std::vector<std::string> remainingUIParts;
    // Vetoes asked for every window, and for this one.
    static inline Callback<bool(WindowBase*)> CanOpenGlobal;
    Callback<bool()> CanOpen;
    // From a granted close until the "Hide" clip has finished: the window is no longer open but still shows.
    bool isClosing = false;
    // For windows that load what they show; the base never reads it.
    bool isLoading = false;
    // Audio item names; empty is silent.
    std::string CloseSound;
    std::string OpenSound;

    WindowSettings Settings() const { return settings; }
    void SetSettings(WindowSettings value) { settings = value; }

    void Initialize() override;
    // True when the window opened.
    bool Open();
    // Opens the window for an entity; the base ignores the entity.
    virtual bool Open(EntityBase* entity);
    // The parameterless open that interface buttons name.
    virtual void _OpenEngineGUI();
    // `forced` only passes over TryClose.
    void Close(bool forced);
    void Close() { Close(false); }
    // For button events.
    void CloseAll() { Close(false); }
    // Closes and hides at once, without waiting for the "Hide" clip.
    void CloseNow();
    // Ends a granted close; the "Hide" clip calls it at its end.
    void AnimatorFinish();
    void CallShowAnimation();
    // Whether an open would be granted by TryOpen and the vetoes (each asked as the flags say); it does not look at
    // whether the window is open.
    virtual bool CanBeOpened(bool checkTryOpen, bool checkCanOpen);
    bool IsOpened() const;
    bool IsCloseByAnyOpen() const { return _WindowssHelper::IsCloseByAnyOpen(settings); }
    // Another window opened: a CloseByAnyOpen window closes for any that is not secondary.
    void GUIManager_OnAnyOpen(WindowBase* other);

    // The registered window of class T opened (for an entity); none, with an error line, when T is not registered.
    template <class T>
    static T* Open();
    template <class T>
    static T* Open(EntityBase* entity);
    template <class T>
    static void Close();

    // Chooses the dim background under the open windows: the kept window lowest in draw order is the target, the
    // mode is the union of the windows' wishes.
    static void RefreshWindowBackground();

    static void Describe(engine::ClassBuilder<WindowBase>& c);

protected:
    // The creation step (Awake) and the disable step (OnDisable) are the behaviour's own; subclasses call the
    // base's first.
    virtual bool TryClose() { return true; }
    virtual void OnClose() {}
    virtual void OnAfterClose() {}
    virtual void OnAnimatorFinish() {}
    virtual bool TryOpen() { return true; }
    virtual void OnOpen() {}

private:
    template <class T>
    static T* RegisteredOrError(const char* what);
    void ListenForOtherOpens(bool listen);

    Callback<void(WindowBase*)>::Token anyOpenToken_;
};

template <class T>
T* WindowBase::RegisteredOrError(const char* what) {
    T* window = GetElement<T>();
    if (!window) {
        const engine::ClassInfo* info = engine::ClassRegistry::Global().ClassOf<T>();
        engine::Log::Error(std::string(what) + ": no window of class " + (info ? info->FullName() : "?") +
                           " is registered");
    }
    return window;
}

template <class T>
T* WindowBase::Open() {
    T* window = RegisteredOrError<T>("Open");
    if (window) window->Open();
    return window;
}

template <class T>
T* WindowBase::Open(EntityBase* entity) {
    T* window = RegisteredOrError<T>("Open");
    if (window) window->Open(entity);
    return window;
}

template <class T>
void WindowBase::Close() {
    if (T* window = RegisteredOrError<T>("Close")) window->Close(false);
}

template <class T>
template <class U>
U* GUIElement<T>::GetElement() {
    return dynamic_cast<U*>(GetElement(engine::ClassRegistry::Global().ClassOf<U>()));
}
