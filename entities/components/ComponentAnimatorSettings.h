#pragma once

#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityState.h"
#include "entities/components/AnimState.h"
#include "entities/components/ComponentSettingsBase.h"
#include "entities/components/SettingCategoryGlobalAttribute.h"

// The animator table of one definition: which animation state its view plays in which entity state.
class ComponentAnimatorSettings : public ComponentSettingsBase {
public:
    std::vector<AnimState> States;

    // The first entry for the state, or none.
    const AnimState* operator[](EntityState state) const;

    static void Describe(engine::ClassBuilder<ComponentAnimatorSettings>& c) {
        c.Field("States", &ComponentAnimatorSettings::States).Annotate(SettingCategoryGlobalAttribute{"States"});
    }
};
