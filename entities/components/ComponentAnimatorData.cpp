#include "entities/components/ComponentAnimatorData.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentAnimator.h"

REGISTER_ROOT_CLASS(ComponentAnimatorData)

// Out of line, so the kind is complete wherever the data is made or deleted.
ComponentAnimatorData::ComponentAnimatorData() = default;
ComponentAnimatorData::~ComponentAnimatorData() = default;
