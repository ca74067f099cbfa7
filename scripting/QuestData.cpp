/*
 * Registers QuestData with its DatabaseEntry base in the class registry.
 */
#include "scripting/QuestData.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(QuestData, DatabaseEntry<>)
