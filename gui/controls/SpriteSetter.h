/*
 * Keeps a described list of renderer references that Set walks to give them the same sprite.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// Shows one sprite on several sprite renderers at once.
class SpriteSetter : public engine::Behaviour {
public:
    // Entries may be empty or repeated; Set skips the empty ones.
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    void Set(const std::shared_ptr<engine::Sprite>& sprite);

    static void Describe(engine::ClassBuilder<SpriteSetter>& c) { c.Field("sprites", &SpriteSetter::sprites); }
};
