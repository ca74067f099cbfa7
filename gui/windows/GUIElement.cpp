/*
 * Finds the windows under an object, keeps one per class and tracks which are open. InitElements
 * starts the Register routine, which fills Existing and registered_, activates each new window for
 * a frame and then hides those nobody opened. Openings and closings are reported through
 * MarkOpened and MarkClosed, or through their Add and Call halves, which update Opened and raise
 * the callbacks. The state is static and stays until ClearRegistry drops it.
 */
#include "gui/windows/GUIElement.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/windows/WindowBase.h"

// The lookup is by exact class: asking for a base class does not find a window of a derived one.
template <class T>
T* GUIElement<T>::GetElement(const engine::ClassInfo* type) {
    if (!type) return nullptr;
    auto it = Existing.find(type);
    return it == Existing.end() ? nullptr : it->second.Get();
}

template <class T>
void GUIElement<T>::InitElements(engine::Behaviour* parent) {
    if (!parent) return;
    parent->StartRoutine(Register(engine::Ref<engine::Behaviour>(parent)));
}

// Listeners of OnOpened and OnClosed stay subscribed.
template <class T>
void GUIElement<T>::ClearRegistry() {
    Existing.clear();
    registered_.clear();
    Opened.clear();
    IsInitializing = true;
}

template <class T>
engine::Routine GUIElement<T>::Register(engine::Ref<engine::Behaviour> parent) {
    IsInitializing = true;
    std::vector<T*> found;
    parent->Owner().GetComponentsInChildren(found, true);
    std::vector<engine::Ref<T>> entered;
    for (T* element : found) {
        const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOfObject(*element);
        if (!type) {
            engine::Log::Error("the window on '" + element->Owner().Name() +
                               "' is of no registered class; it stays "
                               "unregistered");
            element->Owner().SetActive(false);
            continue;
        }
        T* first = GetElement(type);
        // A later registration (a window added after start) passes over those entered before.
        if (first == element) continue;
        if (first) {
            // One window per class: a second stays out rather than stopping the registration of the rest.
            engine::Log::Error("two windows of class " + type->FullName() + ": '" + first->Owner().Name() + "' and '" +
                               element->Owner().Name() + "'; the second stays unregistered");
            element->Owner().SetActive(false);
            continue;
        }
        // Entered before Initialize, so code run from there can already look up this window and
        // those before it.
        Existing[type] = element;
        registered_.emplace_back(element);
        element->Initialize();
        element->Owner().SetActive(true);
        entered.emplace_back(element);
    }
    co_await engine::Wait::NextFrame();
    // Refs, because a window may be destroyed during the frame. Only this run's windows are
    // visited, so a later registration does not hide older ones.
    for (const engine::Ref<T>& ref : entered) {
        T* element = ref.Get();
        if (!element) continue;
        if (std::find(Opened.begin(), Opened.end(), ref) == Opened.end()) element->Owner().SetActive(false);
    }
    IsInitializing = false;
}

template <class T>
bool GUIElement<T>::AddOpened(T* element) {
    // An element already open keeps its place; it is not moved to the end.
    if (!element || std::find(Opened.begin(), Opened.end(), element) != Opened.end()) return false;
    Opened.emplace_back(element);
    return true;
}

template <class T>
bool GUIElement<T>::AddClosed(T* element) {
    auto it = std::find(Opened.begin(), Opened.end(), element);
    if (!element || it == Opened.end()) return false;
    Opened.erase(it);
    return true;
}

template <class T>
void GUIElement<T>::CallOpened(T* element) {
    // The element's own listeners run before the class-wide ones.
    ExtensionsCallbacks::Execute(element->onThisOpened);
    ExtensionsCallbacks::Execute(OnOpened, element);
}

template <class T>
void GUIElement<T>::CallClosed(T* element) {
    ExtensionsCallbacks::Execute(element->onThisClosed);
    ExtensionsCallbacks::Execute(OnClosed, element);
}

template <class T>
void GUIElement<T>::MarkOpened(T* element) {
    // The list changes first, so listeners already find the element in Opened.
    AddOpened(element);
    CallOpened(element);
}

template <class T>
void GUIElement<T>::MarkClosed(T* element) {
    AddClosed(element);
    CallClosed(element);
}

// The member bodies live in this source file, so another T needs its own line here to link.
template class GUIElement<WindowBase>;
