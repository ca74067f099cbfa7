#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "world/IEntityView.h"

// The picture of a house on the map; a construction site shows the house it builds.
class HouseView : public engine::Behaviour, public IEntityView {
public:
    engine::Ref<engine::SpriteRenderer> TargetImage;

    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override {}
    void SetImage(const std::shared_ptr<engine::Sprite>& sprite);
    void SetFlip(bool flipped);

    static void Describe(engine::ClassBuilder<HouseView>& c);
};
