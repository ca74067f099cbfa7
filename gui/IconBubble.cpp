#include "gui/IconBubble.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(IconBubble, engine::Behaviour)

std::shared_ptr<engine::Sprite> IconBubble::GetSprite() const {
    const engine::SpriteRenderer* renderer = icon.Get();
    return renderer ? renderer->GetSprite() : nullptr;
}
