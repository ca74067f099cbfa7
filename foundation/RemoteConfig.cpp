/*
 * Registers the behaviour with the class registry and defines its shared string.
 */
#include "foundation/RemoteConfig.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(RemoteConfig, engine::Behaviour)

std::string RemoteConfig::groupID;
