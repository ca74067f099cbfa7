#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera;
class Object;
class RectTransform;

// Conversions between screen points (pixels from the lower-left corner) and interface rectangles. The camera is a
// camera canvas's camera; none means an overlay, whose world units are screen pixels.
class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // The point on the rectangle's plane under the screen point, in the rectangle's own space; false when the
    // screen point's ray misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
    // The smallest screen rectangle holding the rectangle's corners.
    static Rect ScreenRect(const RectTransform& rect, const Camera* camera);
    // Puts an object's origin at a point of its parent's space: an interface element through its rectangle (which
    // would otherwise put it back), any other object through its transform.
    static void SetLocalPosition(Object& object, Vector3 local);
};

}  // namespace engine
