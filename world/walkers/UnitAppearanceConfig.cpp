/*
 * Registers the per-template display settings as a behaviour.
 */
#include "world/walkers/UnitAppearanceConfig.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UnitAppearanceConfig, engine::Behaviour)
