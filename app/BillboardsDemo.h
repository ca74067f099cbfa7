#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIImage.h"

// The billboards demo (`./town play --scene billboards`): under the town's tilted camera a row of identical trees
// mirrored by their places, one tree mirrored by its scale and a sprite laid flat on the ground; below them the
// interface shows an icon as it is, greyed, and switched to its additive look.
class BillboardsDemo : public engine::Behaviour {
public:
    // The icon that takes the table's grey material, and the one switched to its additive look.
    engine::Ref<engine::UIImage> grayed;
    engine::Ref<engine::UIImage> brightened;

    static void Describe(engine::ClassBuilder<BillboardsDemo>& c);

protected:
    void Start() override;
};
