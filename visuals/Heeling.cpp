/*
 * Registers the mesh effect and shears each vertex about the mean position of the triangle
 * corners, writing it back in place.
 */
#include "visuals/Heeling.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(Heeling, engine::BaseMeshEffect)

void Heeling::Describe(engine::ClassBuilder<Heeling>& c) {
    c.Field("heelX", &Heeling::heelX).Field("heelY", &Heeling::heelY);
}

void Heeling::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.CurrentVertCount() == 0) return;
    // The centre weighs every triangle's corners, so a vertex shared by two triangles counts twice.
    const std::vector<int>& indices = vh.Indices();
    engine::Vector2 c;
    for (int i : indices) {
        const engine::Vector3 p = vh.GetVertex(i).position;
        c += engine::Vector2(p.x, p.y);
    }
    // A mesh with vertices but no indices skips the division, which would otherwise be by zero.
    if (!indices.empty()) c /= static_cast<float>(indices.size());

    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        engine::UIVertex v = vh.GetVertex(i);
        const float x = v.position.x, y = v.position.y;
        // With the centre at (0, 0) and heelX (0.5, 0.5), (10, 4) moves to x = 12 and (-10, 4) to
        // x = -12.
        const float shearedX = x > c.x ? x + heelX.x * y : x - heelX.y * y;
        v.position.y = y > c.y ? y + heelY.x * shearedX : y - heelY.y * shearedX;
        v.position.x = shearedX;
        vh.SetUIVertex(v, i);
    }
}
