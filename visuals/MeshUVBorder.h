#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"

// Two authoring values kept with a mesh: a border in texture coordinates and whether the mesh is copied first.
// Nothing in the game or the tools reads them.
class MeshUVBorder : public engine::Behaviour {
public:
    engine::Vector2 BorderRequired{0.005f, 0.005f};
    bool DoClone = true;

    static void Describe(engine::ClassBuilder<MeshUVBorder>& c) {
        c.Field("BorderRequired", &MeshUVBorder::BorderRequired).Field("DoClone", &MeshUVBorder::DoClone);
    }
};
