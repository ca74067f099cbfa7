#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "foundation/BoxVolume.h"
#include "foundation/JsonObject.h"

namespace engine {
class Camera;
class Transform;
struct Ray;
}  // namespace engine

// Small value helpers over the engine's vectors, boxes, rectangles and colours, gathered into Extensions.
// On the map x and z span the ground and y points up, which is why so many of them treat y apart.
class ExtensionsVectors {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Bounds = engine::Bounds;
    using Rect = engine::Rect;
    using Color = engine::Color;
    using Color32 = engine::Color32;

    static Vector3 SetX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static Vector3 SetY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static Vector3 SetZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static Vector2 xz(Vector3 v) { return {v.x, v.z}; }
    // A footprint turned by a quarter: x and z swap.
    static Vector3 FlipXZ(Vector3 v) { return {v.z, v.y, v.x}; }
    static Vector3 FlipXZ(Vector3 v, bool flip) { return flip ? FlipXZ(v) : v; }
    static Vector3 Floor(Vector3 v);
    static Vector3 Ceil(Vector3 v);
    static Vector3 CeilXZ(Vector3 v);
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, -2.5 gives -2.
    static Vector3 Round(Vector3 v);
    // 1 for zero and above, -1 below.
    static Vector3 Sign(Vector3 v);
    static Vector3 Abs(Vector3 v);
    // The point at `position` (clamped to 0..1) along the polyline through `points`, each segment taking
    // an equal share. Throws std::invalid_argument for an empty list: there is no point to give.
    static Vector3 Lerp(const std::vector<Vector3>& points, float position);

    // Random offsets from the shared random source, drawn in component order, both ends included: each
    // component lies between component * leftMult and component * rightMult.
    static Vector2 RandomXY(Vector2 v, float leftMult = 0.0f, float rightMult = 1.0f);
    static Vector3 RandomXZ(Vector2 v, float leftMult = 0.0f, float rightMult = 1.0f);
    static Vector3 RandomXYZ(Vector3 v, float leftMult = 0.0f, float rightMult = 1.0f);
    static Vector3 RandomXZ(Vector3 v, float leftMult = 0.0f, float rightMult = 1.0f);

    // A random point in the box, on its middle height when yAsZero.
    static Vector3 GetRandomPoint(const Bounds& box, bool yAsZero = true);
    // The overlap of two boxes; boxes that only touch overlap in a box of size 0 on that axis.
    static std::optional<Bounds> GetIntersect(const Bounds& r1, const Bounds& r2);
    // Whether r1 lies within r2 on the ground (x and z); y is ignored.
    static bool IsInside(const Bounds& r1, const Bounds& r2);
    static bool IsInside(Vector3 point, const Bounds& box);

    // Box volumes of scene objects; a volume whose object is gone gives the zero vector.
    // The object's position (its local position when `local`) plus the centre, neither turned nor scaled.
    static Vector3 GetPoint(const BoxVolume& volume, bool local = false);
    // A random point in the volume: in the world, or in the object's own frame when `local`, or in the frame
    // of `target` when `local` and a target are given. No volume gives the zero vector.
    static Vector3 GetRandomPoint(const BoxVolume* volume, bool yAsZero = true, bool local = false,
                                  const engine::Transform* target = nullptr);
    // The overlap of the world boxes at each volume's GetPoint with its size.
    static std::optional<Bounds> GetIntersect(const BoxVolume& v1, const BoxVolume& v2);
    static bool GetIntersectFact(const BoxVolume& v1, const BoxVolume& v2);

    // The pointer as a viewport point: its x over the screen's width, its y over the height.
    static Vector3 MouseViewport();
    // The camera's ray through the pointer.
    static engine::Ray MouseRay(const engine::Camera& camera);

    // The two JSON forms of a vector in saves: {"x","y","z"} and the ground form {"x","z"}.
    static JsonObjectPtr Serialize(Vector3 v);
    static JsonObjectPtr SerializeXZ(Vector3 v);
    // Either form; a missing or unreadable component is 0.
    static Vector3 DeserializeAsVector3(const JsonObjectPtr& obj);

    // Interface rectangle slicing: Right steps along +x by the width, Down along +y by the height.
    static Rect Slice(Rect r, float width) { return {r.x, r.y, width, r.height}; }
    static Rect Slice(Rect r, float offset, float width) { return {r.x + offset, r.y, width, r.height}; }
    static Rect Slice(Rect r, float offset, float width, float height) { return {r.x + offset, r.y, width, height}; }
    static Rect Right(Rect r) { return {r.x + r.width, r.y, r.width, r.height}; }
    static Rect Right(Rect r, float width) { return {r.x + r.width, r.y, width, r.height}; }
    static Rect Down(Rect r) { return {r.x, r.y + r.height, r.width, r.height}; }
    static Rect Down(Rect r, float height) { return {r.x, r.y + r.height, r.width, height}; }
    static Rect Height(Rect r, float height) { return {r.x, r.y, r.width, height}; }
    static Rect Padding(Rect r, float p) { return {r.x + p, r.y + p, r.width - 2 * p, r.height - 2 * p}; }

    // "RRGGBB", or "RRGGBBAA" with alpha, upper-case.
    static std::string ToHEX(Color32 c, bool alphaRequired = false);
    // Each channel clamped to 0..1, times 255, the fraction dropped (so 0.5 is 7F).
    static std::string ToHEX(Color c, bool alphaRequired = false);
};
