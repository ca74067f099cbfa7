#include "gui/Bubbles.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"

REGISTER_CLASS(Bubbles, engine::Behaviour)

void Bubbles::Awake() {
    instance_ = this;
}

void Bubbles::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

std::shared_ptr<engine::Sprite> Bubbles::GetSprite(::Icons kind) {
    Bubbles* bubbles = instance_.Get();
    const auto index = static_cast<size_t>(kind);
    if (!bubbles || static_cast<int32_t>(kind) < 0 || index >= bubbles->Icons.size() || !bubbles->Icons[index])
        return nullptr;
    return engine::RenderAssets::SpriteFrom(*bubbles->Icons[index]);
}
