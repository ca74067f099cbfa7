/*
 * Registers DebugHotkeys as an engine::Behaviour and does nothing else.
 */
#include "visuals/DebugHotkeys.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DebugHotkeys, engine::Behaviour)
