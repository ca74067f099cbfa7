#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_CLASS(MeshCollider, Collider)

namespace {

// Distance along the ray to the triangle, or a negative value for a miss.
float HitTriangle(Vector3 o, Vector3 d, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 p = Vector3::Cross(d, e2);
    float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) return -1.0f;
    float inv = 1.0f / det;
    Vector3 s = o - a;
    float u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return Vector3::Dot(e2, q) * inv;
}

}  // namespace

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const {
    const Mesh* mesh = UsedMesh();
    if (!mesh || mesh->Vertices().empty()) return false;
    const Transform& t = GetTransform();
    // A terrain has thousands of triangles; a ray that misses the box around them needs none of them tried.
    if (!MayHit(ray, maxDistance, t.LocalToWorld(), mesh->GetBounds())) return false;
    Matrix4x4 toLocal = t.WorldToLocal();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    const auto& v = mesh->Vertices();
    // Vertices set again after the triangles may be fewer; a triangle that lost a corner is skipped, as drawing
    // skips it.
    const auto count = static_cast<unsigned>(v.size());
    float best = -1.0f;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto& tris = mesh->Triangles(s);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            auto a = static_cast<unsigned>(tris[i]), b = static_cast<unsigned>(tris[i + 1]),
                 c = static_cast<unsigned>(tris[i + 2]);
            if (a >= count || b >= count || c >= count) continue;
            float hit = HitTriangle(o, d, v[a], v[b], v[c]);
            if (hit >= 0.0f && (best < 0.0f || hit < best)) best = hit;
        }
    }
    if (best < 0.0f) return false;
    return AcceptLocalHit(ray, o + d * best, maxDistance, distance, point);
}

Bounds MeshCollider::WorldBounds() const {
    const Mesh* mesh = UsedMesh();
    if (!mesh || mesh->Vertices().empty()) return Bounds(GetTransform().Position(), Vector3::Zero());
    const Transform& t = GetTransform();
    Bounds b(t.TransformPoint(mesh->Vertices()[0]), Vector3::Zero());
    for (const Vector3& p : mesh->Vertices())
        b.Encapsulate(t.TransformPoint(p));
    return b;
}

const Mesh* MeshCollider::UsedMesh() const {
    if (mesh_) return mesh_.get();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh().get() : nullptr;
}

}  // namespace engine
