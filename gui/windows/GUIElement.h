#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "gui/windows/GUIElementBase.h"

// The registry of the interface's elements, one per exact class, entered once at scene start by the registration
// routine and afterwards only opened and closed. Its state is class-wide per T; the game uses T = WindowBase.
template <class T>
class GUIElement : public GUIElementBase {
public:
    // Raised after an element opened or closed.
    static inline Callback<void(T*)> OnOpened;
    static inline Callback<void(T*)> OnClosed;
    // The one element of each exact class.
    static inline std::map<const engine::ClassInfo*, engine::Ref<T>> Existing;
    // The open elements, last opened last.
    static inline std::vector<engine::Ref<T>> Opened;
    // True until the start-up registration has ended.
    static inline bool IsInitializing = true;

    // The element registered under exactly that class, or none.
    static T* GetElement(const engine::ClassInfo* type);
    template <class U>
    static U* GetElement();
    // Every registered element, in registration order.
    static const std::vector<engine::Ref<T>>& Registered() { return registered_; }

    // Starts the registration routine on `parent`: every T under its object, inactive ones included, in
    // hierarchy order, is entered, initialised and activated; one frame later those not opened meanwhile are
    // deactivated and the registration ends.
    static void InitElements(engine::Behaviour* parent);
    // Forgets every element, opened or registered, and starts over as before a registration (a new scene).
    static void ClearRegistry();

    // Called once, at registration.
    virtual void Initialize() {}

protected:
    // Appends the element to Opened unless it is there; whether it was added.
    static bool AddOpened(T* element);
    // Removes it from Opened; whether it was there.
    static bool AddClosed(T* element);
    static void CallOpened(T* element);
    static void CallClosed(T* element);
    static void MarkOpened(T* element);
    static void MarkClosed(T* element);

private:
    static engine::Routine Register(engine::Ref<engine::Behaviour> parent);
    static inline std::vector<engine::Ref<T>> registered_;
};
