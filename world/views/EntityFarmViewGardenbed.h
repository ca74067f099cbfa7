#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "world/views/EntityFarmView.h"

// The garden bed under a farm's crop: a plain picture that needs nothing from the farm.
class EntityFarmViewGardenbed : public EntityFarmView::EntityFarmViewPrefab {
public:
    void Init(EntityFarmView* /*owner*/, const EntityFarm::Config& /*config*/) override {}
    void Deinit() override {}

    static void Describe(engine::ClassBuilder<EntityFarmViewGardenbed>& /*c*/) {}
};
