#pragma once

#include "entities/EntityBase.h"

// The entity class of the town's characters.
class EntityCrooner : public EntityBase {};
