#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentDataBase.h"
#include "entities/components/ComponentJobQueueSettings.h"

class ComponentJobQueue;

// The production queue of one entity.
class ComponentJobQueueData : public ComponentDataBase<ComponentJobQueue, ComponentJobQueueSettings> {
public:
    ComponentJobQueueData();
    ~ComponentJobQueueData() override;
};
