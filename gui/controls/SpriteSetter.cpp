/*
 * Hands one shared sprite to the listed renderers, passing over references that resolve to
 * nothing.
 */
#include "gui/controls/SpriteSetter.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(SpriteSetter, engine::Behaviour)

void SpriteSetter::Set(const std::shared_ptr<engine::Sprite>& sprite) {
    for (const engine::Ref<engine::SpriteRenderer>& renderer : sprites) {
        if (renderer) renderer->SetSprite(sprite);
    }
}
