#pragma once

#include <string_view>

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentAnimatorData.h"
#include "entities/components/ComponentAnimatorSettings.h"
#include "entities/components/ComponentBase.h"
#include "entities/components/ComponentUpdate.h"

// The animator kind, "ANIM": shows an entity's states on its view's animator. It declares that it wants no
// updates, so its own initialisation runs while its data join no update list.
class ComponentAnimator : public ComponentBase<ComponentAnimatorSettings, ComponentAnimatorData> {
public:
    std::string_view NameShort() const override { return "ANIM"; }
    std::string_view NameFull() const override { return "Animator"; }

    static void Describe(engine::ClassBuilder<ComponentAnimator>& c) {
        c.Annotate(ComponentUpdate{UpdateEvent::Noone});
    }
};
