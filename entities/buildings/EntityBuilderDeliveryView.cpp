/*
 * Exposes the helicopter and its crate renderer to the class registry as named fields, and puts a
 * given picture on the crate if the renderer is there.
 */
#include "entities/buildings/EntityBuilderDeliveryView.h"

#include <utility>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(EntityBuilderDeliveryView, engine::Behaviour)

void EntityBuilderDeliveryView::Describe(engine::ClassBuilder<EntityBuilderDeliveryView>& c) {
    c.Field("heli", &EntityBuilderDeliveryView::heli).Field("obj", &EntityBuilderDeliveryView::obj);
}

void EntityBuilderDeliveryView::SetImage(std::shared_ptr<engine::Sprite> picture) {
    if (engine::SpriteRenderer* renderer = obj.Get()) renderer->SetSprite(std::move(picture));
}
