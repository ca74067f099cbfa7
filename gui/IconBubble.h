#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// A bubble over a map object that shows a picture, under the object's bubble node. For now it only tells which
// picture it shows, so collected goods can fly from the bubble that showed them.
class IconBubble : public engine::Behaviour {
public:
    // The picture in the world; may be missing.
    engine::Ref<engine::SpriteRenderer> icon;

    // The picture of `icon`, none without one.
    std::shared_ptr<engine::Sprite> GetSprite() const;

    static void Describe(engine::ClassBuilder<IconBubble>& c) { c.Field("icon", &IconBubble::icon); }
};
