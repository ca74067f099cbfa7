/*
 * Registers the job queue kind with the class registry, after the exact template base it names as
 * parent.
 */
#include "entities/components/ComponentJobQueue.h"

#include "engine/reflect/ClassRegistry.h"

namespace {
using Base = ComponentBase<ComponentJobQueueSettings, ComponentJobQueueData>;
}

ENGINE_REFLECT_REGISTER(Base, engine::DataObject, "ComponentBase<ComponentJobQueueSettings, ComponentJobQueueData>",
                        "game")
REGISTER_CLASS(ComponentJobQueue, Base)
