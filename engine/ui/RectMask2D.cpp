/*
 * Registers the mask with the class registry and describes its one setting as a field.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectMask2D, Behaviour)

void RectMask2D::Describe(ClassBuilder<RectMask2D>& c) {
    c.Field("showMaskGraphic", &RectMask2D::showMaskGraphic_);
}

}  // namespace engine
