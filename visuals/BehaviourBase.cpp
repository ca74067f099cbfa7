/*
 * Registers BehaviourBase as an engine::Behaviour and adds no logic.
 */
#include "visuals/BehaviourBase.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BehaviourBase, engine::Behaviour)
