#pragma once

#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Object;

// Turns the pointer road of the input into interface events, once a frame in the pointer-event stage of
// engine/core/Runtime.h (right after input, before any Update). There is at most one current event system: the
// first one enabled, until it is disabled; with none, no events are delivered.
//
// Per pointer (the mouse, or each finger by id; touches take precedence while any finger is down):
// - a press goes to the first press handler up the hierarchy of the topmost hit; the object that took the press
//   is that one, or else the one that would take a click;
// - the release goes to the object that took the press, and a click follows when the release is over it and the
//   press is still eligible for a click;
// - enter and exit follow the chain of objects under the pointer;
// - once the pointer has moved the drag threshold from where it was pressed, begin drag goes to the first drag
//   handler up the hierarchy, then drag on each move and end drag on release; a drag taken by another object
//   than the pressed one (a scroll view under a button) releases the press, so no click follows.
//
// The drag threshold is in pixels of the screen (10 by default); it does not follow the screen's dots per inch,
// since the game's frame keeps a phone's size on every display.
class EventSystem : public UIBehaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) : UIBehaviour(other), dragThreshold_(other.dragThreshold_) {}
    ~EventSystem() override;

    // The current event system, or none.
    static EventSystem* Current();

    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Every raycaster's hits for the pointer, in one list topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    // Whether an interface element is under the mouse (-1) or the finger with that id now.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId);

    // What the event system knows of a pointer; none for a pointer it does not track.
    const PointerEventData* Pointer(int pointerId) const;

    // The pointer-event stage: the current event system processes this frame's input.
    static void RunStage();
    void Process();

    static void Describe(ClassBuilder<EventSystem>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& PointerFor(int pointerId);
    void Raycast(PointerEventData& data);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, Object* newEnter);
    void ProcessMouse();
    void ProcessTouches();
    void Forget(int pointerId);
    // The pointer while `self` is still processing this frame; none once a handler ended it (disabled or
    // destroyed the event system) or forgot the pointer.
    static PointerEventData* Live(const EventSystem* self, int pointerId);

    static inline EventSystem* processing_ = nullptr;
    int dragThreshold_ = 10;
    std::vector<PointerEventData> pointers_;
    std::vector<RaycastResult> results_;
    std::vector<Ref<Object>> exits_;
};

}  // namespace engine
