#include "entities/components/ComponentJobQueueData.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentJobQueue.h"

REGISTER_ROOT_CLASS(ComponentJobQueueData)

// Out of line, so the kind is complete wherever the data is made or deleted.
ComponentJobQueueData::ComponentJobQueueData() = default;
ComponentJobQueueData::~ComponentJobQueueData() = default;
