/*
 * Finds the graphic on the same object and marks its vertices dirty; without a graphic, a rebuild
 * request does nothing.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_CLASS(BaseMeshEffect, Behaviour)

Graphic* BaseMeshEffect::GetGraphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::RequestRebuild() const {
    if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

}  // namespace engine
