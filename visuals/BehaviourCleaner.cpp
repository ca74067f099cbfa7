/*
 * Registers BehaviourCleaner as an engine::Behaviour, with no fields to describe.
 */
#include "visuals/BehaviourCleaner.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BehaviourCleaner, engine::Behaviour)
