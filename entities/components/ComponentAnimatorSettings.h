#pragma once

#include "entities/components/ComponentSettingsBase.h"

// The authored values of the animator kind for one definition; its fields come with the kind's own behaviour.
class ComponentAnimatorSettings : public ComponentSettingsBase {};
