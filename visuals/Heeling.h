#pragma once

#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"

// Shears an interface image away from its centre: first sideways by its height (heelX.x right of the centre,
// heelX.y left of it), then up or down by the new x (heelY.x above the centre, heelY.y below it). A vertex on the
// centre line counts as left or below.
class Heeling : public engine::BaseMeshEffect {
public:
    engine::Vector2 heelX;
    engine::Vector2 heelY;

    void ModifyMesh(engine::VertexHelper& vh) override;

    static void Describe(engine::ClassBuilder<Heeling>& c);
};
