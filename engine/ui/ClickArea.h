#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A graphic that draws nothing and takes raycasts over its whole rectangle: it lets a behaviour on its object (or
// above it) receive the pointer events there. Enabling and disabling it switches the catching on and off.
class ClickArea : public Graphic {
public:
    static void Describe(ClassBuilder<ClickArea>&) {}

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace engine
