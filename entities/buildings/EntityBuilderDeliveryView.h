#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// The view part of the delivery helicopter: the helicopter itself and the crate it carries, which shows a picture
// of what is delivered.
class EntityBuilderDeliveryView : public engine::Behaviour {
public:
    engine::Ref<engine::Object> heli;
    // The crate's picture.
    engine::Ref<engine::SpriteRenderer> obj;

    // Nothing without a crate.
    void SetImage(std::shared_ptr<engine::Sprite> picture);

    static void Describe(engine::ClassBuilder<EntityBuilderDeliveryView>& c);
};
