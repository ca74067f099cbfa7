#include "entities/components/ComponentMapObjectSettings.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ComponentMapObjectSettings, ComponentSettingsBase)
