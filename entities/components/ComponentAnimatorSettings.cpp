#include "entities/components/ComponentAnimatorSettings.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ComponentAnimatorSettings, ComponentSettingsBase)
