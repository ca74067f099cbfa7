#pragma once

#include "entities/EntityBase.h"

// The entity class of definitions that name none, in a category that names none either.
class EntityDefault : public EntityBase {};
