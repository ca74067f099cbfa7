#include "visuals/RemoveEmptyRenderers.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_CLASS(RemoveEmptyRenderers, engine::Behaviour)

void RemoveEmptyRenderers::Reset() {
    for (engine::SpriteRenderer* renderer : Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (renderer->GetSprite()) continue;
        // The renderer as the editor names a component: its object and its class.
        engine::Log::Info("Removing empty renderer " + renderer->LogName() + " (SpriteRenderer)");
        engine::Runtime::Current().DestroyNow(*renderer);
    }
}
