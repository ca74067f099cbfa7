#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Object;

// What the event system knows about one pointer (the mouse, id -1, or a finger by its id) and hands the handlers.
struct PointerEventData {
    static constexpr int kMouseId = -1;

    int pointerId = kMouseId;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;

    RaycastResult pointerPressRaycast;    // the hit when it was pressed
    RaycastResult pointerCurrentRaycast;  // the hit now

    Ref<Object> pointerEnter;     // the object under it that took the enter
    Ref<Object> rawPointerPress;  // the object under it when pressed, whether it handles presses or not
    Ref<Object> pointerDrag;      // the object that takes its drag
    std::vector<Ref<Object>> hovered;

    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool used = false;

    // The object that took the press: the press handler, or else the one that would take the click.
    Object* PointerPress() const { return pointerPress_.Get(); }
    // Setting a new one keeps the one before as the last pressed.
    void SetPointerPress(Object* object) {
        if (pointerPress_ == object) return;
        lastPress_ = pointerPress_;
        pointerPress_ = object;
    }
    Object* LastPress() const { return lastPress_.Get(); }

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    void Use() { used = true; }
    void Reset() { used = false; }

private:
    Ref<Object> pointerPress_;
    Ref<Object> lastPress_;
};

}  // namespace engine
