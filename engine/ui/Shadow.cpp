/*
 * Stores the colour and distance of a text effect and marks the graphic on the same object dirty
 * when either is set.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_CLASS(Shadow, Behaviour)
ENGINE_REGISTER_CLASS(Outline, Shadow)

void Shadow::Describe(ClassBuilder<Shadow>& c) {
    c.Field("effectColor", &Shadow::color_).Field("effectDistance", &Shadow::distance_);
}

void Shadow::SetEffectColor(Color color) {
    color_ = color;
    Changed();
}

void Shadow::SetEffectDistance(Vector2 distance) {
    distance_ = distance;
    Changed();
}

// An object without a graphic is left alone.
void Shadow::Changed() {
    if (Graphic* g = GetComponent<Graphic>()) g->SetAllDirty();
}

}  // namespace engine
