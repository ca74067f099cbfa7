#include "visuals/Radios.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(Radios, engine::BaseMeshEffect)

void Radios::Describe(engine::ClassBuilder<Radios>& c) {
    c.Field("radios", &Radios::radios).Field("addX", &Radios::addX);
}

void Radios::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.CurrentVertCount() == 0) return;
    const std::vector<int>& indices = vh.Indices();
    if (indices.empty()) return;
    float m = vh.GetVertex(indices.front()).position.x;
    for (int i : indices)
        m = std::fmax(m, vh.GetVertex(i).position.x);
    // The bend is measured as a fraction of the largest x: an image that reaches no further right than 0 has
    // nothing to measure it by.
    if (m == 0.0f) return;
    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        engine::UIVertex v = vh.GetVertex(i);
        v.position.y += std::sin(addX + 2.0f * (m - v.position.x) / m) * radios;
        vh.SetUIVertex(v, i);
    }
}
