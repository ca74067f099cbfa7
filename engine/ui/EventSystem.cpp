/*
 * Turns the frame's mouse or touch state into pointer events on scene objects. Process takes
 * either the touches or the mouse; for a pointer it casts into the scene, then runs the press,
 * release, enter and exit, and drag steps on that pointer's entry in pointers_, which carries the
 * state from frame to frame. Handlers may disable or destroy the event system in the middle of
 * this, so processing_ and Live let the code after a handler call find out whether the system and
 * the entry are still there.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

ENGINE_REGISTER_CLASS(EventSystem, Behaviour)

namespace {

// Measured from press to press in unscaled time, so slowing or pausing the game's time does not
// change it.
constexpr float kDoubleClickSeconds = 0.3f;

std::vector<EventSystem*>& EnabledSystems() {
    // Never destroyed: a scene torn down at exit (after the statics are gone) still takes its components out.
    static std::vector<EventSystem*>& enabled = *new std::vector<EventSystem*>();
    return enabled;
}

// True when `a` lies above `b`. Depth counts only between hits of the same raycaster; hits of
// different ones go on to distance. The index settles the remaining ties in the order the hits
// were gathered.
bool ComesFirst(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

}  // namespace

void EventSystem::Describe(ClassBuilder<EventSystem>& c) {
    c.Field("pixelDragThreshold", &EventSystem::dragThreshold_);
}

// Clearing processing_ is what tells a frame still running further up the call stack that this
// object is gone.
EventSystem::~EventSystem() {
    std::erase(EnabledSystems(), this);
    if (processing_ == this) processing_ = nullptr;
}

// Finds the entry afresh by id. The result holds only until the list changes, which a handler may
// cause, so ask again after each handler call.
PointerEventData* EventSystem::Live(const EventSystem* self, int pointerId) {
    // Compared before anything of `self` is read: a handler may have destroyed the event system itself.
    if (processing_ != self) return nullptr;
    for (PointerEventData& p : processing_->pointers_) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

EventSystem* EventSystem::Current() {
    return EnabledSystems().empty() ? nullptr : EnabledSystems().front();
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
    CanvasUpdateRegistry::Attach(Owner().GetRuntime());
}

// With the list emptied, Live finds no pointer, which is how a handler that disables the system
// ends the steps under way.
void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // Whatever the pointers were over hears of it no more; the next system starts clean.
    pointers_.clear();
}

void EventSystem::RunStage() {
    if (EventSystem* current = Current()) current->Process();
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    for (const PointerEventData& p : pointers_) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

// Adding an entry may move the others in memory, so references to entries taken earlier must not
// be used after a call that adds one.
PointerEventData& EventSystem::PointerFor(int pointerId) {
    for (PointerEventData& p : pointers_) {
        if (p.pointerId == pointerId) return p;
    }
    PointerEventData& p = pointers_.emplace_back();
    p.pointerId = pointerId;
    return p;
}

void EventSystem::Forget(int pointerId) {
    std::erase_if(pointers_, [pointerId](const PointerEventData& p) { return p.pointerId == pointerId; });
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    // By index: a raycaster's own work may enable another.
    const auto& raycasters = GraphicRaycaster::All();
    for (size_t i = 0; i < raycasters.size(); ++i) {
        GraphicRaycaster* r = raycasters[i];
        // The list of raycasters is shared by all runtimes; only those of this system's own
        // runtime may answer.
        if (&r->Owner().GetRuntime() != &Owner().GetRuntime()) continue;
        // A raycaster that throws is logged and the rest still run; hits it had already added stay
        // in the list.
        try {
            r->Raycast(data, results);
        } catch (const std::exception& e) {
            Log::Error(std::string("Raycast failed: ") + e.what(), r);
        }
    }
    // Numbered before sorting, because ComesFirst uses the index as its last tie-break.
    for (size_t i = 0; i < results.size(); ++i)
        results[i].index = static_cast<int>(i);
    // An insertion sort: stable, and without the buffer a stable sort allocates every frame.
    for (size_t i = 1; i < results.size(); ++i) {
        for (size_t j = i; j > 0 && ComesFirst(results[j], results[j - 1]); --j)
            std::swap(results[j], results[j - 1]);
    }
}

// Casts from the input's present position with a throwaway pointer, so tracked pointers keep their
// state, but results_ is overwritten. A finger that is not touching gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    PointerEventData probe;
    probe.pointerId = pointerId;
    if (pointerId == PointerEventData::kMouseId) {
        probe.position = {Input::MousePosition().x, Input::MousePosition().y};
    } else {
        bool found = false;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Input::Touch t = Input::GetTouch(i);
            if (t.fingerId == pointerId) {
                probe.position = t.position;
                found = true;
            }
        }
        if (!found) return false;
    }
    RaycastAll(probe, results_);
    return !results_.empty() && results_.front().IsValid();
}

// A miss stores an empty result, so that the hit of the frame before does not linger.
void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data, results_);
    data.pointerCurrentRaycast = results_.empty() ? RaycastResult() : results_.front();
}

void EventSystem::Process() {
    processing_ = this;
    if (Input::TouchCount() > 0) {
        ProcessTouches();
    } else {
        ProcessMouse();
    }
    processing_ = nullptr;
}

void EventSystem::ProcessMouse() {
    // Fingers that were tracked and are gone (a cancelled touch) leave their objects.
    for (size_t i = pointers_.size(); i-- > 0;) {
        if (pointers_[i].pointerId != PointerEventData::kMouseId) {
            HandleEnterExit(pointers_[i], nullptr);
            pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    PointerEventData& data = PointerFor(PointerEventData::kMouseId);
    const Vector2 position(Input::MousePosition().x, Input::MousePosition().y);
    data.Reset();
    // Taken before the position is overwritten: from x 100 to x 104 gives a delta of 4.
    data.delta = position - data.position;
    data.position = position;
    Raycast(data);
    // Press comes before release, so a button that goes down and up within one frame can still
    // make a click.
    if (Input::GetMouseButtonDown(0)) ProcessPress(data);
    if (Input::GetMouseButtonUp(0)) ProcessRelease(data);
    // A handler may have disabled the event system or destroyed its object.
    if (!Live(this, PointerEventData::kMouseId)) return;
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    if (Input::GetMouseButton(0)) ProcessDrag(data);
}

void EventSystem::ProcessTouches() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Input::Touch touch = Input::GetTouch(i);
        const bool began = touch.phase == Input::TouchPhase::Began;
        const bool ended = touch.phase == Input::TouchPhase::Ended || touch.phase == Input::TouchPhase::Canceled;
        const bool known = Pointer(touch.fingerId) != nullptr;
        // A finger first seen in mid-touch, such as one held since before the system was enabled,
        // is ignored until it touches anew.
        if (!known && !began) continue;
        PointerEventData& data = PointerFor(touch.fingerId);
        data.Reset();
        data.delta = began ? Vector2::Zero() : touch.position - data.position;
        data.position = touch.position;
        Raycast(data);
        if (began) ProcessPress(data);
        // A changed processing_ means the system itself may be destroyed, so no member may be read
        // and the whole loop ends. A missing entry alone ends only this finger's turn.
        if (processing_ != this) return;
        if (!Live(this, touch.fingerId)) continue;
        if (ended) {
            ProcessRelease(data);
            if (processing_ != this) return;
            if (!Live(this, touch.fingerId)) continue;
            // A lifted finger is over nothing, so everything it had entered is left before its
            // entry is dropped. The mouse keeps its entry between clicks.
            HandleEnterExit(data, nullptr);
            Forget(touch.fingerId);
            continue;
        }
        HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
        ProcessDrag(data);
    }
}

void EventSystem::ProcessPress(PointerEventData& data) {
    data.eligibleForClick = true;
    data.delta = Vector2::Zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Handlers may destroy what the pointer is over: everything past them is held by handle.
    const Ref<Object> overRef = data.pointerCurrentRaycast.gameObject;
    const int id = data.pointerId;
    // Entering first lets a finger, which arrives and presses in the same frame, send enter before
    // pointer down.
    HandleEnterExit(data, overRef.Get());
    if (!Live(this, id)) return;
    const Ref<Object> pressedRef =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(overRef.Get(), data, &IPointerDownHandler::OnPointerDown);
    PointerEventData* still = Live(this, id);
    if (!still) return;
    Object* over = overRef.Get();
    Object* pressed = pressedRef.Get();
    // The handler ran on a pointer that may have moved in the list; go on with the one that is there.
    PointerEventData& d = *still;
    // An object that handles clicks but not presses must still be remembered as pressed, or the
    // release could not match it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = static_cast<float>(Owner().GetRuntime().Time().UnscaledTime());
    // LastPress is compared before SetPointerPress below replaces the press. While the object
    // matches, presses at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3, since clickTime moves along
    // with each press.
    if (pressed && pressed == d.LastPress() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.SetPointerPress(pressed);
    d.rawPointerPress = over;
    // Searched from the hit object and not from the pressed one, so the two may differ;
    // ProcessDrag settles that case.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (Object* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    const int id = data.pointerId;
    const Ref<Object> over = data.pointerCurrentRaycast.gameObject;
    const Ref<Object> press(data.PointerPress());
    ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), data, &IPointerUpHandler::OnPointerUp);
    auto* d = Live(this, id);
    if (!d) return;
    // Searched from what is under the pointer now. Pressing a button's label and releasing on its
    // background both lead up to the button, so it is clicked; releasing elsewhere finds another
    // target or none.
    Object* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    if (press.Get() && press.Get() == clickTarget && d->eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press.Get(), *d, &IPointerClickHandler::OnPointerClick);
    d = Live(this, id);
    if (!d) return;
    if (d->dragging) {
        const Ref<Object> drag = d->pointerDrag;
        ExecuteEvents::Execute<IEndDragHandler>(drag.Get(), *d, &IEndDragHandler::OnEndDrag);
        d = Live(this, id);
        if (!d) return;
    }
    // Cleared after the last handler, so OnEndDrag still finds dragging and pointerDrag set.
    d->eligibleForClick = false;
    d->SetPointerPress(nullptr);
    d->rawPointerPress = nullptr;
    d->dragging = false;
    d->pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    const int id = data.pointerId;
    if (!data.pointerDrag.Get()) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(dragThreshold_);
        // Squared lengths spare a root. With a threshold of 10, a move of (6, 7) gives 85, below
        // 100, and waits; (6, 8) gives 100 and starts the drag. A handler that turns
        // useDragThreshold off gets the drag without any movement.
        if (data.useDragThreshold && (data.position - data.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        const Ref<Object> drag = data.pointerDrag;
        ExecuteEvents::Execute<IBeginDragHandler>(drag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        auto* d = Live(this, id);
        if (!d) return;
        // Set after OnBeginDrag, so that handler still sees dragging as false.
        d->dragging = true;
        // The drag takes over from a press on something else: that press will not become a click.
        if (d->PointerPress() && d->PointerPress() != d->pointerDrag.Get()) {
            const Ref<Object> press(d->PointerPress());
            ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), *d, &IPointerUpHandler::OnPointerUp);
            d = Live(this, id);
            if (!d) return;
            d->eligibleForClick = false;
            d->SetPointerPress(nullptr);
            d->rawPointerPress = nullptr;
        }
        // The first OnDrag can follow in the same frame as the begin, but only if the pointer
        // moved in this frame.
        if (!d->IsPointerMoving()) return;
        const Ref<Object> dragNow = d->pointerDrag;
        ExecuteEvents::Execute<IDragHandler>(dragNow.Get(), *d, &IDragHandler::OnDrag);
        return;
    }
    if (!data.IsPointerMoving()) return;
    const Ref<Object> drag = data.pointerDrag;
    ExecuteEvents::Execute<IDragHandler>(drag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::HandleEnterExit(PointerEventData& data, Object* newEnter) {
    const int id = data.pointerId;
    // A null newEnter goes on even when pointerEnter is null too: the entered object may have been
    // destroyed while its parents in `hovered` still wait for their exit.
    if (data.pointerEnter == newEnter && newEnter) return;
    // The nearest object both chains share stays entered.
    Object* common = nullptr;
    // Going from Panel/Row/Icon to Panel/Row/Label makes Row the common object: Icon is left,
    // Label is entered, Panel and Row hear nothing. If the old object is gone there is no common
    // one, and the whole chain is left and entered again.
    if (Object* old = data.pointerEnter.Get()) {
        for (Object* o = newEnter; o && !common; o = o->Parent()) {
            if (old->IsChildOf(*o)) common = o;
        }
    }
    exits_.clear();
    for (const Ref<Object>& h : data.hovered) {
        Object* o = h.Get();
        if (!o) continue;
        if (common && common->IsChildOf(*o)) continue;
        exits_.push_back(h);
    }
    // The leaving objects are taken out before their handlers run, so those handlers see only what
    // stays entered. Handles of destroyed objects go too.
    std::erase_if(data.hovered, [this](const Ref<Object>& h) {
        if (!h.Get()) return true;
        for (const Ref<Object>& e : exits_) {
            if (e == h) return true;
        }
        return false;
    });
    // Innermost first, as they were entered outermost first.
    for (auto it = exits_.rbegin(); it != exits_.rend(); ++it) {
        ExecuteEvents::Execute<IPointerExitHandler>(it->Get(), data, &IPointerExitHandler::OnPointerExit);
        if (!Live(this, id)) return;
    }
    data.pointerEnter = newEnter;
    if (!newEnter) return;
    // Enter the chain from below the common object down to the new one, outermost first.
    size_t insertAt = data.hovered.size();
    // Each insert at the same place pushes the earlier ones back, turning the upward walk into
    // outermost first: after [Panel], walking Label then Row gives [Panel, Row, Label].
    for (Object* o = newEnter; o && o != common; o = o->Parent())
        data.hovered.insert(data.hovered.begin() + static_cast<std::ptrdiff_t>(insertAt), Ref<Object>(o));
    for (size_t i = insertAt; i < data.hovered.size(); ++i) {
        const Ref<Object> target = data.hovered[i];
        ExecuteEvents::Execute<IPointerEnterHandler>(target.Get(), data, &IPointerEnterHandler::OnPointerEnter);
        if (!Live(this, id)) return;
    }
}

}  // namespace engine
