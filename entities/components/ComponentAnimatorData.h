#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentAnimatorSettings.h"
#include "entities/components/ComponentDataBase.h"

class ComponentAnimator;

// The animator data of one entity.
class ComponentAnimatorData : public ComponentDataBase<ComponentAnimator, ComponentAnimatorSettings> {
public:
    ComponentAnimatorData();
    ~ComponentAnimatorData() override;
};
