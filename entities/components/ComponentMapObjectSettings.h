#pragma once

#include "entities/components/ComponentSettingsBase.h"

// The authored values of the map-object kind for one definition; its fields come with the kind's own behaviour.
class ComponentMapObjectSettings : public ComponentSettingsBase {};
