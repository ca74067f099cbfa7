/*
 * Shears a mesh in place by offsetting x in proportion to y.
 */
#include "app/DemoShear.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoShear, engine::BaseMeshEffect)

void DemoShear::Describe(engine::ClassBuilder<DemoShear>& c) {
    c.Field("shear", &DemoShear::shear_);
}

void DemoShear::SetAmount(float shear) {
    shear_ = shear;
    RequestRebuild();
}

void DemoShear::ModifyMesh(engine::VertexHelper& vh) {
    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        engine::UIVertex v = vh.GetVertex(i);
        // With shear 0.3, y 50 moves 15 right and y -50 moves 15 left.
        v.position.x += v.position.y * shear_;
        vh.SetUIVertex(v, i);
    }
}
