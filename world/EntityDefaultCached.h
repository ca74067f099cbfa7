#pragma once

#include "world/EntityDefault.h"

// A plain entity whose views come from the object pool "Entities" and go back to it, so a town that is shown
// again reuses its view objects instead of copying the templates anew.
class EntityDefaultCached : public EntityDefault {
public:
    static constexpr const char* PoolName = "Entities";

    engine::Object* ViewObjectInstantiate(EntityData* definition) override;
    void ViewObjectDestructor() override;
};
