/*
 * Registers the settings class and finds a state's animation by scanning States in order; the
 * returned pointer can dangle once that vector changes.
 */
#include "entities/components/ComponentAnimatorSettings.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ComponentAnimatorSettings, ComponentSettingsBase)

const AnimState* ComponentAnimatorSettings::operator[](EntityState state) const {
    for (const AnimState& entry : States) {
        if (entry.State == state) return &entry;
    }
    return nullptr;
}
