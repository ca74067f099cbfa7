#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "foundation/EntityDatabase.h"

// An entity definition. So far it carries what items and hints read of it: its asset name and its icon.
class EntityData : public DatabaseEntry<EntityDatabase, EntityCategorySettings> {};
