#include "entities/components/ComponentMapObjectData.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentMapObject.h"

REGISTER_ROOT_CLASS(ComponentMapObjectData)

// Out of line, so the kind is complete wherever the data is made or deleted.
ComponentMapObjectData::ComponentMapObjectData() = default;
ComponentMapObjectData::~ComponentMapObjectData() = default;
