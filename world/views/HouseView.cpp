/*
 * Turns a definition's icon into a sprite and puts it on the target renderer, and mirrors that
 * picture on request. A missing renderer makes both do nothing.
 */
#include "world/views/HouseView.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "entities/buildings/EntityBuilder.h"
#include "foundation/EntityData.h"

REGISTER_CLASS(HouseView, engine::Behaviour)

void HouseView::Describe(engine::ClassBuilder<HouseView>& c) {
    c.Field("TargetImage", &HouseView::TargetImage);
}

void HouseView::Init(EntityBase* entity, EntityData* definition) {
    // The site's own definition replaces the one passed in, so the null check has to follow.
    if (auto* site = dynamic_cast<EntityBuilder*>(entity)) definition = site->Entity();
    if (!definition) return;
    const std::string& icon = definition->Icon();
    // An empty icon clears the picture instead of leaving the previous one.
    SetImage(icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(icon));
}

void HouseView::SetImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::SpriteRenderer* image = TargetImage.Get()) image->SetSprite(sprite);
}

void HouseView::SetFlip(bool flipped) {
    // This replaces the whole local scale, so a size authored there is lost.
    if (engine::SpriteRenderer* image = TargetImage.Get())
        image->GetTransform().SetLocalScale({flipped ? -1.0f : 1.0f, 1.0f, 1.0f});
}
