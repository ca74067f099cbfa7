/*
 * Does componentwise vector arithmetic, picks random points, tests and intersects boxes, and turns
 * vectors into JSON and colours into hex text. No function here keeps state of its own, but the
 * random ones advance the engine's Random and the pointer ones read Input and Screen at the moment
 * of the call. Overlap tests on box volumes first build Bounds through GetPoint, so they treat the
 * volumes as axis-aligned.
 */
#include "foundation/ExtensionsVectors.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "foundation/JSONHelper.h"

using engine::Bounds;
using engine::Mathf;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

Vector3 ExtensionsVectors::Floor(Vector3 v) {
    return {std::floor(v.x), std::floor(v.y), std::floor(v.z)};
}

Vector3 ExtensionsVectors::Ceil(Vector3 v) {
    return {std::ceil(v.x), std::ceil(v.y), std::ceil(v.z)};
}

Vector3 ExtensionsVectors::CeilXZ(Vector3 v) {
    return {std::ceil(v.x), v.y, std::ceil(v.z)};
}

Vector3 ExtensionsVectors::Round(Vector3 v) {
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

Vector3 ExtensionsVectors::Sign(Vector3 v) {
    return {Mathf::Sign(v.x), Mathf::Sign(v.y), Mathf::Sign(v.z)};
}

Vector3 ExtensionsVectors::Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 ExtensionsVectors::Lerp(const std::vector<Vector3>& points, float position) {
    if (points.empty()) throw std::invalid_argument("Lerp needs at least one point");
    // NaN would index nowhere; it counts as the start.
    const float clamped = std::isnan(position) ? 0.0f : Mathf::Clamp01(position);
    // Three points make two segments, so position 0.75 gives s = 1.5: index 1 and t = 0.5, halfway
    // between points[1] and points[2].
    const float s = clamped * static_cast<float>(points.size() - 1);
    const auto i = static_cast<size_t>(std::floor(s));
    // At position 1, or with a single point, i is already the last index. Holding j there makes
    // the difference zero and avoids reading past the end.
    const size_t j = std::min(i + 1, points.size() - 1);
    const float t = s - std::floor(s);
    return points[i] + (points[j] - points[i]) * t;
}

Vector2 ExtensionsVectors::RandomXY(Vector2 v, float leftMult, float rightMult) {
    // x is drawn before y; swapping the two lines would give each component the other's number
    // from the random sequence.
    const float x = Random::Range(v.x * leftMult, v.x * rightMult);
    const float y = Random::Range(v.y * leftMult, v.y * rightMult);
    return {x, y};
}

Vector3 ExtensionsVectors::RandomXZ(Vector2 v, float leftMult, float rightMult) {
    const Vector2 r = RandomXY(v, leftMult, rightMult);
    // The second component of the pair stands for the ground's z, so r.y moves to z. Only two
    // numbers are drawn, one fewer than in RandomXYZ.
    return {r.x, 0.0f, r.y};
}

Vector3 ExtensionsVectors::RandomXYZ(Vector3 v, float leftMult, float rightMult) {
    const float x = Random::Range(v.x * leftMult, v.x * rightMult);
    const float y = Random::Range(v.y * leftMult, v.y * rightMult);
    const float z = Random::Range(v.z * leftMult, v.z * rightMult);
    return {x, y, z};
}

Vector3 ExtensionsVectors::RandomXZ(Vector3 v, float leftMult, float rightMult) {
    return RandomXZ(xz(v), leftMult, rightMult);
}

Vector3 ExtensionsVectors::GetRandomPoint(const Bounds& box, bool yAsZero) {
    // The size is the full extent, so factors of -0.5 and 0.5 reach from face to face: a size of 4
    // gives offsets from -2 to 2 around the centre.
    return box.center + (yAsZero ? RandomXZ(box.size, -0.5f, 0.5f) : RandomXYZ(box.size, -0.5f, 0.5f));
}

std::optional<Bounds> ExtensionsVectors::GetIntersect(const Bounds& r1, const Bounds& r2) {
    if (!r1.Intersects(r2)) return std::nullopt;
    const Vector3 low = Vector3::Max(r1.Min(), r2.Min());
    const Vector3 high = Vector3::Min(r1.Max(), r2.Max());
    // Keeps the size from turning negative should high fall below low on an axis.
    const Vector3 size = Vector3::Max(high - low, Vector3::Zero());
    // Bounds takes a centre and a full size. For x ranges 0..4 and 3..6, low is 3, high is 4, the
    // size 1 and the centre 3.5.
    return Bounds(Vector3::Min(low, high) + size * 0.5f, size);
}

bool ExtensionsVectors::IsInside(const Bounds& r1, const Bounds& r2) {
    const Vector3 min1 = r1.Min(), max1 = r1.Max(), min2 = r2.Min(), max2 = r2.Max();
    // Shared edges count as inside, so a box lies within itself.
    return min1.x >= min2.x && min1.z >= min2.z && max1.x <= max2.x && max1.z <= max2.z;
}

bool ExtensionsVectors::IsInside(Vector3 point, const Bounds& box) {
    const Vector3 min = box.Min(), max = box.Max();
    return point.x >= min.x && point.x <= max.x && point.z >= min.z && point.z <= max.z;
}

Vector3 ExtensionsVectors::GetPoint(const BoxVolume& volume, bool local) {
    const engine::Object* object = volume.object.Get();
    if (!object) return Vector3::Zero();
    const engine::Transform& transform = object->GetTransform();
    return (local ? transform.LocalPosition() : transform.Position()) + volume.center;
}

Vector3 ExtensionsVectors::GetRandomPoint(const BoxVolume* volume, bool yAsZero, bool local,
                                          const engine::Transform* target) {
    const engine::Object* object = volume ? volume->object.Get() : nullptr;
    if (!object) return Vector3::Zero();
    const Vector3 offset = yAsZero ? RandomXZ(volume->size, -0.5f, 0.5f) : RandomXYZ(volume->size, -0.5f, 0.5f);
    const Vector3 own = volume->center + offset;
    // The point is already in the object's own frame, so no transform is needed.
    if (local && !target) return own;
    // Unlike GetPoint, this applies the object's rotation and scale too. The world position is
    // also the step between the two frames when a target is given.
    const Vector3 world = object->GetTransform().TransformPoint(own);
    return local ? target->InverseTransformPoint(world) : world;
}

std::optional<Bounds> ExtensionsVectors::GetIntersect(const BoxVolume& v1, const BoxVolume& v2) {
    return GetIntersect(Bounds(GetPoint(v1), v1.size), Bounds(GetPoint(v2), v2.size));
}

bool ExtensionsVectors::GetIntersectFact(const BoxVolume& v1, const BoxVolume& v2) {
    // Answers whether the boxes meet without working out the overlap.
    return Bounds(GetPoint(v1), v1.size).Intersects(Bounds(GetPoint(v2), v2.size));
}

JsonObjectPtr ExtensionsVectors::Serialize(Vector3 v) {
    return std::make_shared<JsonObject>(JsonObject{{"x", v.x}, {"y", v.y}, {"z", v.z}});
}

JsonObjectPtr ExtensionsVectors::SerializeXZ(Vector3 v) {
    return std::make_shared<JsonObject>(JsonObject{{"x", v.x}, {"z", v.z}});
}

Vector3 ExtensionsVectors::DeserializeAsVector3(const JsonObjectPtr& obj) {
    // One reader serves both forms: (3, 5, 7) written by SerializeXZ has no "y" and comes back as
    // (3, 0, 7).
    return {JSONHelper::Get(obj, "x", 0.0f), JSONHelper::Get(obj, "y", 0.0f), JSONHelper::Get(obj, "z", 0.0f)};
}

std::string ExtensionsVectors::ToHEX(Color32 c, bool alphaRequired) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(8);
    for (uint8_t channel : {c.r, c.g, c.b}) {
        // The high four bits come first: 200 is 12 * 16 + 8, which gives C8.
        text.push_back(kHex[channel >> 4]);
        text.push_back(kHex[channel & 0xF]);
    }
    if (alphaRequired) {
        text.push_back(kHex[c.a >> 4]);
        text.push_back(kHex[c.a & 0xF]);
    }
    return text;
}

std::string ExtensionsVectors::ToHEX(Color c, bool alphaRequired) {
    // Not Color32's own conversion, which rounds: the text form drops the fraction.
    const auto byte = [](float channel) {
        // NaN is sorted out before the cast, since converting it to an integer is undefined.
        // Clamping keeps the product within 0..255, and the cast cuts it: 0.999 gives 254.7, hence
        // 254 or FE.
        return std::isnan(channel) ? uint8_t{0} : static_cast<uint8_t>(Mathf::Clamp01(channel) * 255.0f);
    };
    return ToHEX(Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a)), alphaRequired);
}

Vector3 ExtensionsVectors::MouseViewport() {
    const Vector3 mouse = engine::Input::MousePosition();
    // A pointer at x 480 on a screen 1920 wide gives 0.25. The result is not clamped, so a
    // position beyond the screen's edge falls outside 0..1.
    return {mouse.x / static_cast<float>(engine::Screen::Width()),
            mouse.y / static_cast<float>(engine::Screen::Height()), 0.0f};
}

engine::Ray ExtensionsVectors::MouseRay(const engine::Camera& camera) {
    return camera.ViewportPointToRay(MouseViewport());
}
