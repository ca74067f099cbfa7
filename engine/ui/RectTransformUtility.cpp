/*
 * Converts between screen points and rectangles for hit tests and placement. The containment test
 * casts the point onto the rectangle's plane and compares in the rectangle's own space, so a
 * turned or scaled rectangle needs no special case. ScreenRect goes the other way and projects the
 * world corners. No state is kept.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Plane.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransformUtility::SetLocalPosition(Object& object, Vector3 local) {
    if (auto* rect = object.GetComponent<RectTransform>())
        rect->SetLocalPosition(local);
    else
        object.GetTransform().SetLocalPosition(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    const Transform& t = rect.GetTransform();
    // Without a camera the ray runs straight along z, so it meets the plane at the same x and y;
    // for a plane facing it at z = 0 the distance is 1000.
    Ray ray = camera ? camera->ScreenPointToRay({screen.x, screen.y, 0.0f})
                     : Ray({screen.x, screen.y, -1000.0f}, {0.0f, 0.0f, 1.0f});
    const Plane plane(t.Rotation() * Vector3::Back(), t.Position());
    float enter = 0.0f;
    // The result is ignored because a negative distance is still usable. A distance of zero alone
    // is no miss either, as the ray may start on the plane, hence the added test for a parallel
    // ray.
    plane.Raycast(ray, enter);
    // A ray that starts beyond the plane (a rectangle moved towards the viewer) still meets it behind its origin.
    if (enter == 0.0f && std::fabs(Vector3::Dot(ray.direction, plane.normal)) < 1e-12f) return false;
    const Vector3 p = t.InverseTransformPoint(ray.GetPoint(enter));
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect& r = rect.GetRect();
    // Edges count as inside, so a point on the border between two tiles hits both rather than neither.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect, const Camera* camera) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Starting from a real corner needs no sentinel values. The other three are all needed, since
    // in a turned rectangle any of them can be the outermost.
    Vector2 min = WorldToScreenPoint(camera, corners[0]), max = min;
    for (int i = 1; i < 4; ++i) {
        const Vector2 s = WorldToScreenPoint(camera, corners[i]);
        min = Vector2::Min(min, s);
        max = Vector2::Max(max, s);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

}  // namespace engine
